#include "report/destination.h"

#include <filesystem>

#include "report/report_fixture.h"

namespace hydrel {
namespace {

using testing::ReadFile;
using testing::WriteFile;

constexpr int kRow = 4, kCol = 38;  // where the Print menu leaves the list

const std::string kPrinterStatus = "Print to PRINTER               ";
std::string FileStatus(const std::string& name) {
  std::string s = "Print to File - " + name;
  s.resize(31, ' ');
  return s;
}

class DestinationTest : public testing::ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    // A busy screen, so that anything left behind or restored wrongly shows.
    for (int r = 2; r <= 23; ++r) con.PrintAt(std::string(80, static_cast<char>('a' + r % 26)), r, 1, 16 + r % 8);
    p.report.Destination = "PRN";
  }
  void Choose() { ChooseDestination(p, kRow, kCol); }
  void PickFile() {
    con.Ext(scan::Down);
    con.Key('\r');
  }
  void Name(const std::string& typed) {
    con.Type(typed);
    con.Key('\r');
  }
  std::string Status() const { return con.Text(25, 21, 31); }
  std::string Work() const {
    std::string rows;
    for (int r = 1; r <= 23; ++r) rows += con.Row(r);
    return rows;
  }
  int WarningNotes() const {
    int n = 0;
    for (const Note& note : con.Notes()) n += note.hz == 659 || note.hz == 523;
    return n;
  }
};

TEST_F(DestinationTest, PrinterIsChosenWithoutAnyTest) {
  p.report.Destination = "OLD.prn";
  const std::string before = Work();
  con.Key('\r');  // "Printer" is highlighted at every opening
  Choose();       // no printer exists: a test would show a message and wait
  EXPECT_EQ(p.report.Destination, "PRN");
  EXPECT_EQ(Status(), kPrinterStatus);
  EXPECT_EQ(Work(), before) << "the dialog leaves the screen as it found it";
  EXPECT_FALSE(p.listMenu.IsOpen());
  EXPECT_NE(con.Row(24).find("[Enter] to select"), std::string::npos);
}

TEST_F(DestinationTest, ListIsDrawnAtTheGivenCell) {
  EXPECT_THROW(Choose(), ScriptExhausted);
  EXPECT_EQ(con.Text(kRow, kCol, 11), "\xC9" + std::string(9, '\xCD') + "\xBB");
  EXPECT_EQ(con.Text(kRow + 1, kCol, 11), "\xBA Printer \xBA");
  EXPECT_EQ(con.Text(kRow + 2, kCol, 11), "\xBA File    \xBA");
  EXPECT_EQ(con.Attr(kRow + 1, kCol + 2), p.scheme.HighlightAttr);
  EXPECT_EQ(con.Attr(kRow + 4, kCol + 12), 8) << "the shadow inside window 4";
}

TEST_F(DestinationTest, TypedNameBecomesANewEmptyFile) {
  const std::string before = Work();
  PickFile();
  Name("report1");
  Choose();
  EXPECT_EQ(p.report.Destination, "REPORT1.prn");
  EXPECT_EQ(Files(), std::vector<std::string>{"REPORT1.prn"});
  EXPECT_EQ(ReadFile("REPORT1.prn"), "");
  EXPECT_EQ(Status(), FileStatus("REPORT1.prn"));
  EXPECT_EQ(Work(), before);
  EXPECT_FALSE(p.listMenu.IsOpen());
}

TEST_F(DestinationTest, NamePromptAndStatusWhileTyping) {
  PickFile();
  con.Type("ab");
  EXPECT_THROW(Choose(), ScriptExhausted);
  EXPECT_EQ(p.report.Destination, "");
  EXPECT_EQ(Status(), std::string(31, ' ')) << "the file field with no name yet";
  EXPECT_EQ(con.Text(11, 22, 41), "Enter the File Name (without extension): ");
  EXPECT_EQ(con.Attr(11, 22), 48);
  EXPECT_EQ(con.Attr(10, 20), 49);
  EXPECT_EQ(con.Text(10, 20, 1), "\xC9");
  EXPECT_EQ(con.Text(12, 22, 8), "AB      ");
  EXPECT_EQ(con.Attr(12, 22), 52);
  EXPECT_NE(con.Row(24).find("Press [Esc] to Quit"), std::string::npos);
}

TEST_F(DestinationTest, InvalidNamesAreRefusedWithTheWarning) {
  for (const std::string typed : {"a.b", "", "a b", "a/b", ".x", "a\\\\b"}) {
    SCOPED_TRACE("typed \"" + typed + "\"");
    ScriptConsole screen;
    ReportStage q(screen);
    q.report.Destination = "PRN";
    screen.Ext(scan::Down);
    screen.Key('\r');
    screen.Type(typed);
    screen.Key('\r');
    screen.Key(' ');  // dismisses the warning
    screen.Type("ok");
    screen.Key('\r');
    ChooseDestination(q, kRow, kCol);
    EXPECT_EQ(q.report.Destination, "OK.prn");
    EXPECT_EQ(Files(), std::vector<std::string>{"OK.prn"});
    const std::vector<Note> tune = {{659, 55}, {523, 55}, {659, 55}, {523, 55}};
    EXPECT_EQ(screen.Notes(), tune);
    std::filesystem::remove("OK.prn");
  }
}

TEST_F(DestinationTest, InvalidNameBox) {
  PickFile();
  Name("a.b");
  EXPECT_THROW(Choose(), ScriptExhausted);
  EXPECT_EQ(con.Text(16, 18, 49), " Not a valid File name  -  Press Any Key to Redo ");
  EXPECT_EQ(con.Attr(16, 18), 79);
  EXPECT_EQ(con.Text(15, 16, 1), "\xC9");
  EXPECT_EQ(con.Row(24), std::string(80, ' ')) << "no hint while the warning is up";
}

TEST_F(DestinationTest, BackslashAndColonAreOrdinaryCharacters) {
  PickFile();
  Name("a\\b");
  Choose();
  EXPECT_EQ(p.report.Destination, "A\\B.prn");
  PickFile();
  Name("c:x");
  Choose();
  EXPECT_EQ(p.report.Destination, "C:X.prn");
  EXPECT_EQ(Files(), (std::vector<std::string>{"A\\B.prn", "C:X.prn"}));
}

TEST_F(DestinationTest, EscKeepsThePreviousDestination) {
  for (const std::string old : {"PRN", "OLD.prn"}) {
    p.report.Destination = old;
    con.Key('\x1b');
    Choose();
    EXPECT_EQ(p.report.Destination, old);
    EXPECT_EQ(Status(), old == "PRN" ? kPrinterStatus : FileStatus(old));
  }
  EXPECT_TRUE(Files().empty());
}

TEST_F(DestinationTest, EscInTheNameFieldSelectsThePrinter) {
  p.report.Destination = "OLD.prn";
  PickFile();
  con.Type("abc");
  con.Key('\x1b');
  Choose();
  EXPECT_EQ(p.report.Destination, "PRN");
  EXPECT_EQ(Status(), kPrinterStatus);
  EXPECT_TRUE(Files().empty());
}

TEST_F(DestinationTest, ExistingFileOffersOverwriteAppendCancelWithCancelHighlighted) {
  WriteFile("REPORT1.prn", "old report");
  PickFile();
  Name("report1");
  EXPECT_THROW(Choose(), ScriptExhausted);
  // " File REPORT1.prn exists " is 25 long: the box spans columns 28..55.
  EXPECT_EQ(con.Text(16, 30, 25), " File REPORT1.prn exists ");
  EXPECT_EQ(con.Attr(16, 28), 79);
  EXPECT_EQ(con.Text(15, 28, 1), "\xC9");
  EXPECT_EQ(con.Text(15, 55, 1), "\xBB");
  EXPECT_EQ(con.Text(17, 57, 9), "Overwrite");
  EXPECT_EQ(con.Text(19, 57, 9), "Cancel   ");
  EXPECT_EQ(con.Attr(19, 57), p.scheme.HighlightAttr);
  EXPECT_EQ(con.Attr(17, 57), p.scheme.TextAttr);
  EXPECT_EQ(WarningNotes(), 4);
  EXPECT_EQ(ReadFile("REPORT1.prn"), "old report");
}

struct ExistingCase {
  const char* name;
  std::vector<std::string> keys;  // after the name; "^" is Up
  std::string destination;
  std::string content;  // of REPORT1.prn afterwards
};

TEST_F(DestinationTest, ExistingFileChoices) {
  const ExistingCase cases[] = {
      {"overwrite, yes", {"^", "^", "\r", "y"}, "REPORT1.prn", ""},
      {"overwrite, other keys, then no", {"^", "^", "\r", "x", "\r", "N", "\x1b"}, "PRN", "old"},
      {"append", {"^", "\r"}, "REPORT1.prn", "old"},
      {"esc on append appends", {"^", "\x1b"}, "REPORT1.prn", "old"},
      {"cancel, another name", {"\r", "other", "\r"}, "OTHER.prn", "old"},
      {"esc on cancel cancels", {"\x1b", "\x1b"}, "PRN", "old"},
      {"the highlight stays where it was left",
       {"^", "^", "\r", "n", "report1", "\r", "\r", "Y"}, "REPORT1.prn", ""},
  };
  for (const ExistingCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptConsole screen;
    ReportStage q(screen);
    q.report.Destination = "PRN";
    WriteFile("REPORT1.prn", "old");
    std::filesystem::remove("OTHER.prn");
    screen.Ext(scan::Down);
    screen.Key('\r');
    screen.Type("report1");
    screen.Key('\r');
    for (const std::string& k : c.keys) {
      if (k == "^") {
        screen.Ext(scan::Up);
      } else {
        screen.Type(k);
      }
    }
    ChooseDestination(q, kRow, kCol);
    EXPECT_TRUE(screen.ScriptDone());
    EXPECT_EQ(q.report.Destination, c.destination);
    EXPECT_EQ(ReadFile("REPORT1.prn"), c.content) << "only Overwrite and Y empty a file";
    EXPECT_FALSE(q.listMenu.IsOpen());
  }
}

TEST_F(DestinationTest, EveryKeyOfTheQuestionSoundsTheWarning) {
  WriteFile("REPORT1.prn", "old");
  PickFile();
  Name("report1");
  con.Ext(scan::Up);
  con.Ext(scan::Up);
  con.Key('\r');
  con.Type("xq");
  EXPECT_THROW(Choose(), ScriptExhausted);
  EXPECT_EQ(con.Text(21, 16, 51), "Do you really want to Overwrite this File (Y/N) ?  ");
  EXPECT_EQ(con.Attr(21, 16), 79);
  // The file-exists warning, then one before every key: x, q and the wait now.
  EXPECT_EQ(WarningNotes(), 4 * 4);
  EXPECT_EQ(ReadFile("REPORT1.prn"), "old");
}

TEST_F(DestinationTest, AFolderOfThatNameIsReported) {
  std::filesystem::create_directory("REPORT1.prn");
  PickFile();
  Name("report1");
  EXPECT_THROW(Choose(), ScriptExhausted);
  EXPECT_NE(con.Row(11).find("Report could not be written to REPORT1.prn"), std::string::npos);

  ScriptConsole screen;
  ReportStage q(screen);
  q.report.Destination = "PRN";
  screen.Ext(scan::Down);
  screen.Key('\r');
  screen.Type("report1");
  screen.Key('\r');
  screen.Key(' ');
  ChooseDestination(q, kRow, kCol);
  EXPECT_EQ(q.report.Destination, "REPORT1.prn") << "the name is kept all the same";
  EXPECT_TRUE(std::filesystem::is_directory("REPORT1.prn"));
}

TEST(ValidFileNameTest, Rules) {
  struct Case {
    const char* name;
    bool valid;
  };
  const Case cases[] = {
      {"REPORT1.prn", true}, {"A", true},        {"A.B.prn", false}, {".prn", false},
      {"", false},           {"A B.prn", false}, {"A/B.prn", false}, {"A*.prn", false},
      {"A\\B.prn", true},    {"A\\\\B", false},  {"A\\.prn", false}, {"C:X.prn", true},
      {"1:X", false},        {"AB:X", false},    {"A:", false},      {"A\\", false},
      {"A:.prn", false},     {"A\\B.C\\D.E", true}, {"A\x01", false}, {"\x82T\xE9.prn", true},
  };
  for (const Case& c : cases) EXPECT_EQ(ValidFileName(c.name), c.valid) << c.name;
  EXPECT_TRUE(ValidFileName(std::string(64, 'A')));
  EXPECT_FALSE(ValidFileName(std::string(65, 'A')));
}

}  // namespace
}  // namespace hydrel
