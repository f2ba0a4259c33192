// The "Change Header" dialog: job number, project name, author.
#pragma once

#include "report/report_desk.h"

namespace hydrel {

void EditReportHeader(const DialogDesk& p);
void PaintShadow(const DialogDesk& p, int top, int left, int bottom, int right, int attr);

}  // namespace hydrel
