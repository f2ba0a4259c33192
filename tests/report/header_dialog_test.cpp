#include "report/header_dialog.h"

#include "report/report_fixture.h"

namespace hydrel {
namespace {

// The box: rows 10..14, columns 14..66; values from column 35.
constexpr int kValueCol = 35;

class HeaderDialogTest : public testing::ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    con.SetColour(15, 1);
    con.ClearScreen();  // the sheet behind the dialog, attribute 31
    for (int r = 2; r <= 23; ++r) con.PrintAt(std::string(80, static_cast<char>('a' + r)), r, 1, 20);
  }
  const std::string& Value(int r) const { return p.report.Header[r][2]; }
};

TEST_F(HeaderDialogTest, FirstOpeningShowsThreeBlankFields) {
  EXPECT_THROW(EditReportHeader(p), ScriptExhausted);
  EXPECT_EQ(con.Text(10, 14, 1), "\xC9");
  EXPECT_EQ(con.Text(14, 66, 1), "\xBC");
  EXPECT_EQ(con.Text(11, 16, 19), "Job No.          : ");
  EXPECT_EQ(con.Text(12, 16, 19), "Project Name     : ");
  EXPECT_EQ(con.Text(13, 16, 19), "By               : ");
  EXPECT_EQ(con.Text(11, kValueCol, 7), std::string(7, ' '));
  // The job field being edited, 7 cells; the others in the text colour.
  EXPECT_EQ(con.Attr(11, kValueCol + 6), 31);
  EXPECT_EQ(con.Attr(11, kValueCol + 7), 49) << "the box's own colour after the short field";
  EXPECT_EQ(con.Attr(12, kValueCol + 29), 48);
  EXPECT_EQ(con.Attr(12, 16), 48);
  EXPECT_EQ(con.Attr(10, 30), 49);
  // The drop shadow: two columns right of the box and the row below it.
  EXPECT_EQ(con.Attr(11, 67), 8);
  EXPECT_EQ(con.Attr(15, 68), 8);
  EXPECT_EQ(con.Attr(15, 15), 8);
  EXPECT_EQ(con.Attr(10, 67), 20);
  EXPECT_EQ(con.Attr(15, 14), 20);
  EXPECT_EQ(con.CursorRow(), 11);
  EXPECT_EQ(con.CursorCol(), kValueCol);
  EXPECT_EQ(Value(1), std::string(7, ' '));
  EXPECT_EQ(Value(2), std::string(30, ' '));
}

TEST_F(HeaderDialogTest, FieldsWrapRoundAndEscKeepsTheTyping) {
  con.Ext(scan::Up);  // Job No. wraps to By
  con.Type("A. Engineer");
  con.Ext(scan::Down);  // By wraps to Job No.
  con.Type("1234567");  // the seventh character moves on to Project Name
  con.Type("Revamp");
  con.Key('\x1b');
  EditReportHeader(p);
  EXPECT_EQ(Value(1), "1234567");
  EXPECT_EQ(Value(2), "Revamp" + std::string(24, ' '));
  EXPECT_EQ(Value(3), "A. Engineer" + std::string(19, ' '));
}

TEST_F(HeaderDialogTest, ShiftTabAndEnterMoveBetweenFields) {
  con.Ext(scan::ShiftTab);  // to By
  con.Ext(scan::ShiftTab);  // to Project Name
  con.Type("P");
  con.Key('\r');  // to By
  con.Key('\r');  // to Job No.
  con.Type("J");
  con.Key('\x1b');
  EditReportHeader(p);
  EXPECT_EQ(Value(1), "J      ");
  EXPECT_EQ(Value(2).substr(0, 1), "P");
  EXPECT_EQ(Value(3), std::string(30, ' '));
}

TEST_F(HeaderDialogTest, ClosingRestoresTheScreenAndPaintsTheShadowAsTheSheet) {
  std::string before;
  for (int r = 10; r <= 14; ++r) before += con.Text(r, 14, 53);
  con.Key('\x1b');
  EditReportHeader(p);
  std::string after;
  for (int r = 10; r <= 14; ++r) after += con.Text(r, 14, 53);
  EXPECT_EQ(after, before);
  EXPECT_EQ(con.Attr(12, 30), 20);
  for (int r = 11; r <= 15; ++r) {
    EXPECT_EQ(con.Attr(r, 67), 31) << r;
    EXPECT_EQ(con.Attr(r, 68), 31) << r;
  }
  for (int c = 15; c <= 66; ++c) EXPECT_EQ(con.Attr(15, c), 31) << c;
  EXPECT_EQ(con.Text(15, 20, 3), std::string(3, 'a' + 15)) << "only attributes change";
}

TEST_F(HeaderDialogTest, ShortenedValuesKeepTheirFieldWidth) {
  con.Ext(scan::AltC);  // empties the job number
  con.Key('\r');
  con.Ext(scan::Home);
  con.Ext(scan::CtrlEnd);
  con.Key('\x1b');
  EditReportHeader(p);
  EXPECT_EQ(Value(1), "");
  EXPECT_EQ(Value(2), "");

  // The next opening still shows full fields of 7, 30 and 30 cells.
  con.Key('\r');
  EXPECT_THROW(EditReportHeader(p), ScriptExhausted);
  EXPECT_EQ(con.Attr(12, kValueCol + 29), 31);
  EXPECT_EQ(con.Attr(12, kValueCol + 30), 49);
  EXPECT_EQ(con.Text(14, 66, 1), "\xBC") << "the box keeps its size";
}

TEST_F(HeaderDialogTest, LaterOpeningsShowWhatWasTyped) {
  con.Type("J-101");
  con.Key('\x1b');
  EditReportHeader(p);
  EXPECT_THROW(EditReportHeader(p), ScriptExhausted);
  EXPECT_EQ(con.Text(11, 16, 26), "Job No.          : J-101  ");
}

TEST(PaintShadowTest, PaintsOnlyTheShadowCells) {
  ScriptConsole con;
  ReportStage p(con);
  con.PrintAt(std::string(80, 'x'), 6, 1, 7);
  con.PrintAt(std::string(80, 'x'), 7, 1, 7);
  PaintShadow(p, 2, 10, 6, 30, 8);
  EXPECT_EQ(con.Attr(3, 31), 8);
  EXPECT_EQ(con.Attr(7, 32), 8);
  EXPECT_EQ(con.Attr(7, 11), 8);
  EXPECT_EQ(con.Attr(7, 10), 7);
  EXPECT_EQ(con.Attr(2, 31), 7);
  EXPECT_EQ(con.Attr(7, 33), 7);
  EXPECT_EQ(con.Text(7, 11, 3), "xxx");
}

}  // namespace
}  // namespace hydrel
