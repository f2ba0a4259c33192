// The "Change Header" dialog: job number, project name, author.
#pragma once

namespace hydrel {

struct Program;

void EditReportHeader(Program& p);
void PaintShadow(Program& p, int top, int left, int bottom, int right, int attr);

}  // namespace hydrel
