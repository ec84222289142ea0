// The commands over boards in scratch folders, the mailer's part played by moving the files that
// the flow files name into the other board's inbound.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "league/league_files.h"
#include "league/league_run.h"
#include "support/scratch_directory.h"
#include "standings/league_table.h"
#include "standings/player_record.h"

namespace league {
namespace {

namespace fs = std::filesystem;

constexpr const char* kKeyA = "alpha-key-0123456789";
constexpr const char* kKeyB = "bravo-key-0123456789";

// std::tm counts years from 1900 and months from zero, so At(2026, 12, 25) stores 126, 11 and 25.
// The weekday and day of the year stay zero, since nothing here normalises the value.
std::tm At(int year, int month, int day, int hour = 12) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  return t;
}

// Binary mode keeps CR LF as it is on disk, which the flow file comparison relies on. A file that
// cannot be opened reads as an empty string, not as an error.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces the whole file if it exists. The parent folder must be there already: a failed open
// goes unnoticed and writes nothing.
void Write(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

struct Player {
  const char* name;
  int money;
};

// A player file of December 2026 holding `players`.
void WritePlayers(const fs::path& folder, std::initializer_list<Player> players) {
  std::string bytes;
  standings::PlayerRecord header;
  // The first record carries a date and no player name. It is the file's header, and it puts the
  // whole file in December 2026.
  header.lastPlayDate = "12-24-2026";
  const auto add = [&](const standings::PlayerRecord& r) {
    const auto encoded = standings::EncodePlayerRecord(r);
    bytes.append(reinterpret_cast<const char*>(encoded.data()), encoded.size());
  };
  add(header);
  for (const Player& p : players) {
    standings::PlayerRecord r;
    r.playerName = p.name;
    r.lastPlayDate = "12-24-2026";
    r.totalMoney = p.money;
    add(r);
  }
  Write(folder / "CB-USER.DAT", bytes);
}

class LeagueFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    // The empty entry makes the board's own folder, so LEAGUE.CFG has a place even before the two
    // mail folders are added.
    for (const char* board : {"hub", "alpha", "bravo"})
      for (const char* sub : {"", "/outbound", "/inbound"}) fs::create_directories(scratch_.path() / (std::string(board) + sub));
    // Shared by all three boards. GraceDays 3 decides the closing test: on 2 January the hub still
    // waits, on 4 January it does not.
    const std::string common = "LeagueName Dice League\nHubAddress 2:250/1\nGraceDays 3\n";
    const auto folders = [&](const char* board) {
      const fs::path f = scratch_.path() / board;
      return "Outbound " + (f / "outbound").string() + "\nInbound " + (f / "inbound").string() + "\n";
    };
    // The hub shares one key with each member and lists itself without a key. The standings show
    // the names given in these Member lines, so Alpha's scores appear under "Alpha Board", not
    // under the "Alpha" of its own BoardName.
    Write(Folder("hub") / "LEAGUE.CFG", common + folders("hub") + "BoardName Hub Board\nBoardAddress 2:250/1\n" +
                                            "Member 2:250/10 Alpha Board " + kKeyA + "\nMember 2:250/20 Bravo Board " +
                                            kKeyB + "\nMember 2:250/1 Hub Board\nJsonBulletin league.json\n");
    // HubKey must equal the key in the hub's Member line for 2:250/10, or the two could not check
    // each other's signatures.
    Write(Folder("alpha") / "LEAGUE.CFG", common + folders("alpha") + "BoardName Alpha\nBoardAddress 2:250/10\nHubKey " +
                                              kKeyA + "\nAnsiBulletin league.ans\nAsciiBulletin league.asc\n");
    Write(Folder("bravo") / "LEAGUE.CFG", common + folders("bravo") + "BoardName Bravo\nBoardAddress 2:250/20\nHubKey " + kKeyB + "\n");
    // Six players are written in all, but Zero has no money and gets no place, so the tests expect
    // five places.
    WritePlayers(Folder("hub"), {{"Hank", 700}, {"Zero", 0}});
    WritePlayers(Folder("alpha"), {{"Ann", 1000}, {"Al", 300}});
    WritePlayers(Folder("bravo"), {{"Bea", 5000}, {"Ann", 300}});
  }

  fs::path Folder(const char* board) const { return scratch_.path() / board; }

  // Send, Hub, Receive and Status share one signature, so a test passes the command itself.
  // Without a date it runs at noon on 25 December 2026, inside the month of the player files.
  Outcome Run(Outcome (*command)(const RunContext&), const char* board, std::tm now = At(2026, 12, 25)) {
    return command({Folder(board).string(), now, 0});
  }

  // The mailer: every file named in `from`'s flow file for `to` lands in `to`'s inbound; the
  // flow file goes.
  int Deliver(const char* from, const char* to) {
    // A flow file is named after the address it is for, net and node as four hex digits each:
    // 2:250/20 gives 00fa and 0014, hence 00fa0014.flo.
    const std::string flow = std::string(to) == "hub" ? "00fa0001.flo" : std::string(to) == "alpha" ? "00fa000a.flo" : "00fa0014.flo";
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(Folder(from) / "outbound")) {
      if (entry.path().filename() != flow) continue;
      std::istringstream lines(Read(entry.path()));
      for (std::string line; std::getline(lines, line);) {
        // getline leaves the CR of a CR LF line in place. Kept, it would become part of the path,
        // the file would not be found and the delivery would be skipped.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Only lines starting with ^ are carried out. That mark asks the mailer to remove the file
        // once sent, which the rename below amounts to.
        if (line.empty() || line[0] != '^') continue;
        const fs::path file = line.substr(1);
        // An entry whose file is gone is passed over and not counted, so the result is the number
        // of files that really moved.
        if (!fs::exists(file)) continue;
        fs::rename(file, Folder(to) / "inbound" / file.filename());
        ++files;
      }
      fs::remove(entry.path());
    }
    return files;
  }

  // The 1000 is the most places accepted, far above the five these boards can produce.
  std::optional<standings::LeagueTable> Installed(const char* board) {
    return standings::ReadLeagueTable(Read(Folder(board) / "LEAGUE.DAT"), 1000);
  }

  // One round: the members send, the hub merges, the members receive.
  void Round(std::tm now = At(2026, 12, 25)) {
    // The order matters: Alpha sends before Bravo, which settles the tie at 300 money, and the hub
    // runs only once both files are in its inbound. A failed ASSERT leaves Round but not the test
    // that called it.
    ASSERT_EQ(Run(Send, "alpha", now).exitCode, kOk);
    ASSERT_EQ(Run(Send, "bravo", now).exitCode, kOk);
    Deliver("alpha", "hub");
    Deliver("bravo", "hub");
    ASSERT_EQ(Run(Hub, "hub", now).exitCode, kOk);
    Deliver("hub", "alpha");
    Deliver("hub", "bravo");
    ASSERT_EQ(Run(Receive, "alpha", now).exitCode, kOk);
    ASSERT_EQ(Run(Receive, "bravo", now).exitCode, kOk);
  }

  // Refused files end up in inbound/bad. A folder that does not exist counts as zero, so a board
  // that has refused nothing needs no special case.
  std::size_t BadFiles(const char* board) {
    const fs::path bad = Folder(board) / "inbound" / "bad";
    if (!fs::exists(bad)) return 0;
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(bad), fs::directory_iterator()));
  }

  testing_support::ScratchDirectory scratch_{"league-flow"};
};

// The expected order follows money downwards: 5000, 1000, 700, 300, 300. Both Anns keep a place of
// their own, because a player is told apart by board as well as by name.
TEST_F(LeagueFlow, EveryBoardGetsAllPlayersRankedWithBoardNames) {
  Round();
  for (const char* board : {"alpha", "bravo", "hub"}) {
    const auto table = Installed(board);
    ASSERT_TRUE(table) << board;
    EXPECT_EQ(table->leagueName, "Dice League");
    EXPECT_EQ(table->month, "2026-12");
    ASSERT_EQ(table->places.size(), 5u) << board;
    const std::pair<const char*, const char*> expected[] = {
        {"Bea", "Bravo Board"}, {"Ann", "Alpha Board"}, {"Hank", "Hub Board"}, {"Al", "Alpha Board"}, {"Ann", "Bravo Board"}};
    for (std::size_t i = 0; i < 5; ++i) {
      EXPECT_EQ(table->places[i].name, expected[i].first) << board << " place " << i + 1;
      EXPECT_EQ(table->places[i].board, expected[i].second) << board << " place " << i + 1;
    }
  }
  // The installed table also says which board it belongs to, again under the name the hub's Member
  // line gives it.
  EXPECT_EQ(Installed("alpha")->board, "Alpha Board");
  // Al and Bravo's Ann have equal money: Alpha's file was written first (it sent first).
  EXPECT_NE(Read(Folder("alpha") / "league.ans").find("Bea"), std::string::npos);
  EXPECT_NE(Read(Folder("alpha") / "league.asc").find("Dice League - December 2026"), std::string::npos);
  EXPECT_NE(Read(Folder("hub") / "league.json").find("\"board\": \"Bravo Board\""), std::string::npos);
  EXPECT_EQ(BadFiles("hub") + BadFiles("alpha") + BadFiles("bravo"), 0u);
  const Outcome status = Run(Status, "alpha");
  EXPECT_NE(status.message.find("Standings installed"), std::string::npos);
  EXPECT_NE(status.message.find("2026-12, sequence"), std::string::npos) << status.message;
}

TEST_F(LeagueFlow, BadFilesAreMovedAsideAndChangeNothing) {
  Round();
  const std::string before = Read(Folder("alpha") / "LEAGUE.DAT");
  // A score file of Alpha's to alter, one sent again, and one from a board that is no member.
  ASSERT_EQ(Run(Send, "alpha").exitCode, kOk);
  Deliver("alpha", "hub");
  // Takes the first entry as the file just sent, so nothing else may be lying in the hub's inbound
  // at this point.
  const fs::path sent = *fs::directory_iterator(Folder("hub") / "inbound");
  const std::string good = Read(sent);
  fs::remove(sent);
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string tampered = good;
  // Both texts are 11 characters long, so only the amount changes and the signature still belongs
  // to the old bytes. Were the text missing, find would give npos and replace would throw.
  tampered.replace(tampered.find("Player 1000"), 11, "Player 9000");
  std::string why;
  ScoreFile file = *ReadScoreFile(good, why);
  file.header.leagueName = "Dice Leegue";
  // Signed afresh with Alpha's real key, so the signature is right and the league's name is the
  // reason left for refusing it.
  const std::string otherLeague = SignedScoreFile(file, kKeyA);
  // The right league name goes back in first, so this file differs from a good one only in its
  // sender.
  file.header.leagueName = "Dice League";
  file.header.from = *ParseAddress("2:250/99");
  const std::string stranger = SignedScoreFile(file, kKeyA);
  const Case cases[] = {
      {"tampered", tampered}, {"another league", otherLeague}, {"no member", stranger}, {"damaged", "CBLEAGUE 1 scores\n"}};
  int n = 0;
  // Each case gets its own extension, SC0 to SC3, so none overwrites another before the hub has
  // read them.
  for (const Case& c : cases) Write(Folder("hub") / "inbound" / ("9B17F3D4.SC" + std::to_string(n++)), c.bytes);
  const auto storeBefore = Read(Folder("hub") / "league" / "STATE");
  EXPECT_EQ(Run(Hub, "hub").exitCode, kOk);
  EXPECT_EQ(BadFiles("hub"), std::size(cases));
  const std::string log = Read(Folder("hub") / "LEAGUE.LOG");
  EXPECT_NE(log.find("(from 2:250/10)"), std::string::npos);
  EXPECT_NE(log.find("its signature does not match"), std::string::npos);
  EXPECT_NE(log.find("(from 2:250/99) to"), std::string::npos);
  EXPECT_NE(log.find("not a member of the league"), std::string::npos);
  EXPECT_NE(log.find("of another league"), std::string::npos);
  // Nothing went to the members, nothing changed at the hub.
  EXPECT_EQ(Deliver("hub", "alpha"), 0);
  // The hub's stored state must stay the same byte for byte: a refused file may not leave even a
  // partial trace.
  EXPECT_EQ(Read(Folder("hub") / "league" / "STATE"), storeBefore);

  // The good file, then the same file again: a replay.
  Write(Folder("hub") / "inbound" / "9B17F3D4.SC6", good);
  EXPECT_EQ(Run(Hub, "hub").exitCode, kOk);
  Write(Folder("hub") / "inbound" / "9B17F3D4.SC6", good);
  EXPECT_EQ(Run(Hub, "hub").exitCode, kOk);
  // One more than the four cases above: the first copy of the good file was taken, and only the
  // second was refused.
  EXPECT_EQ(BadFiles("hub"), std::size(cases) + 1);
  EXPECT_NE(Read(Folder("hub") / "LEAGUE.LOG").find("a replay: sequence"), std::string::npos);

  // At a member: standings that are tampered with, or sent again, are refused the same way.
  Deliver("hub", "alpha");
  const fs::path standingsFile = *fs::directory_iterator(Folder("alpha") / "inbound");
  const std::string standings = Read(standingsFile);
  std::string altered = standings;
  // The tab ties the match to the start of a name field. The length stays the same, so the changed
  // letter is all that can give the file away.
  altered.replace(altered.find("\tAnn"), 4, "\tAnx");
  Write(standingsFile, altered);
  EXPECT_EQ(Run(Receive, "alpha").exitCode, kOk);
  EXPECT_EQ(Read(Folder("alpha") / "LEAGUE.DAT"), before);
  EXPECT_EQ(BadFiles("alpha"), 1u);
  Write(standingsFile, standings);
  EXPECT_EQ(Run(Receive, "alpha").exitCode, kOk);
  // The path is free again after each run, so the same name can be reused. The first untouched
  // copy is installed and this second one is refused, which takes the count from 1 to 2.
  Write(standingsFile, standings);
  EXPECT_EQ(Run(Receive, "alpha").exitCode, kOk);
  EXPECT_EQ(BadFiles("alpha"), 2u);
}

TEST_F(LeagueFlow, TheMailersBusyFlagIsRespectedAndFlowFilesGrow) {
  const fs::path outbound = Folder("alpha") / "outbound";
  // An entry already waiting for the hub, which Send has to keep when it adds its own.
  Write(outbound / "00fa0001.flo", "^/somewhere/else.pkt\n");
  // The busy flag has the flow file's name with another extension. While it exists the flow file
  // belongs to the mailer, so Send must give up without touching it.
  Write(outbound / "00fa0001.bsy", "4242");
  const Outcome busy = Run(Send, "alpha");
  EXPECT_EQ(busy.exitCode, kBusy);
  EXPECT_NE(busy.message.find("00fa0001.bsy"), std::string::npos);
  EXPECT_EQ(Read(outbound / "00fa0001.flo"), "^/somewhere/else.pkt\n");
  fs::remove(outbound / "00fa0001.bsy");
  ASSERT_EQ(Run(Send, "alpha").exitCode, kOk);
  ASSERT_EQ(Run(Send, "alpha").exitCode, kOk);  // the same file of the month: named once
  const std::string flow = Read(outbound / "00fa0001.flo");
  // The older line keeps its bare LF, and the new one is added after it with CR LF. Two sends
  // leave one new line, because the file's name was already listed.
  EXPECT_EQ(flow, "^/somewhere/else.pkt\n^" + (Folder("alpha") / "league" / "out" / "9B17F3D4.SC6").string() + "\r\n");
  // Whatever flag Send used itself must be gone afterwards, or the next run would report busy.
  EXPECT_FALSE(fs::exists(outbound / "00fa0001.bsy"));
}

TEST_F(LeagueFlow, TheHubClosesAMonthWhenAllLastFilesAreInOrAfterTheGraceDays) {
  Round();
  // January: Alpha's December file is its last (written after the month), Bravo is silent.
  const std::tm january2 = At(2027, 1, 2);
  ASSERT_EQ(Run(Send, "alpha", january2).exitCode, kOk);
  Deliver("alpha", "hub");
  EXPECT_EQ(Run(Hub, "hub", january2).exitCode, kOk);
  // 2 January is within the three grace days and Bravo's last file is missing, so the hub sends no
  // final standings yet.
  EXPECT_EQ(Deliver("hub", "alpha"), 0);
  EXPECT_FALSE(fs::exists(Folder("hub") / "league" / "WINNERS.DAT"));
  // Past the grace days the month closes without Bravo's last file.
  const Outcome closed = Run(Hub, "hub", At(2027, 1, 4));
  // All five players count, Bravo's two among them: the scores it sent in December stand in for
  // the last file that never came.
  EXPECT_EQ(closed.message, "closed 2026-12 (5 players)");
  EXPECT_EQ(Deliver("hub", "alpha"), 1);
  ASSERT_EQ(Run(Receive, "alpha", At(2027, 1, 4)).exitCode, kOk);
  const auto table = Installed("alpha");
  ASSERT_TRUE(table);
  EXPECT_TRUE(table->final);
  // The winner may come from the silent board, here Bea with the 5000 of Bravo's December file.
  EXPECT_NE(Read(Folder("hub") / "league" / "WINNERS.DAT").find("2026-12  Bea (Bravo Board)  5000"), std::string::npos);
  // A late file of the closed month changes nothing.
  ASSERT_EQ(Run(Send, "bravo", At(2027, 1, 5)).exitCode, kOk);
  Deliver("bravo", "hub");
  EXPECT_EQ(Run(Hub, "hub", At(2027, 1, 5)).exitCode, kOk);
  // The late file is moved aside like a bad one, while the hub's run itself still ends with kOk.
  EXPECT_EQ(BadFiles("hub"), 1u);
}

TEST_F(LeagueFlow, CommandsSayWhatIsWrong) {
  fs::remove(Folder("bravo") / "LEAGUE.CFG");
  const Outcome missing = Run(Send, "bravo");
  EXPECT_EQ(missing.exitCode, kBadSetup);
  // rfind from position 0 matches only at the start, so this asks whether the message begins with
  // the text.
  EXPECT_EQ(missing.message.rfind("LEAGUE.CFG: cannot be read", 0), 0u) << missing.message;
  // Alpha is set up as a member: its address 2:250/10 is not the HubAddress and it lists no Member
  // lines. Running Hub there is a setup error, not an empty merge.
  EXPECT_EQ(Run(Hub, "alpha").exitCode, kBadSetup);
  fs::remove_all(Folder("alpha") / "outbound");
  // A plain file in the folder's place makes every path below it fail, whatever rights the test
  // runs with.
  Write(Folder("alpha") / "outbound", "a file where the folder should be");
  EXPECT_EQ(Run(Send, "alpha").exitCode, kFileError);
}

}  // namespace
}  // namespace league
