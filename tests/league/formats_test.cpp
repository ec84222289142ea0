// The league's addresses, outbound names, configuration and files, read back.
#include <gtest/gtest.h>

#include "league/ftn_address.h"
#include "league/league_config.h"
#include "league/league_files.h"
#include "league/merge.h"
#include "league/outbound.h"

namespace league {
namespace {

// Hands texts to the league's parsers, signing and ranking and compares the results with values
// written out by hand, mostly from tables of cases. A refused configuration or file must come with
// its exact reason, not just an empty result. Scores builds the sample that the later tests sign,
// damage or copy.
TEST(LeagueFormats, AddressesAndOutboundPaths) {
  struct Case {
    const char* address;
    const char* flow;  // under /ob, whose zone is 2
  };
  // Net and node are four hex digits each: 250 is 00fa, 10 is 000a. A zone other than 2 adds its
  // number in hex to the directory, so 21 gives .015. A point goes into a directory named after
  // its node and has eight digits, 12 being 0000000c.
  const Case cases[] = {
      {"2:250/10", "/ob/00fa000a.flo"},
      {"2:5020/1042", "/ob/139c0412.flo"},
      {"1:153/757", "/ob.001/009902f5.flo"},
      {"2:250/10.3", "/ob/00fa000a.pnt/00000003.flo"},
      {"21:1/100.12", "/ob.015/00010064.pnt/0000000c.flo"},
  };
  for (const Case& c : cases) {
    const auto address = ParseAddress(c.address);
    ASSERT_TRUE(address) << c.address;
    EXPECT_EQ(AddressText(*address), c.address);
    EXPECT_EQ(OutboundPath("/ob/", 2, *address, "flo"), c.flow) << c.address;
  }
  EXPECT_EQ(OutboundPath("/ob", 2, *ParseAddress("2:250/10"), "bsy"), "/ob/00fa000a.bsy");
  for (const char* bad : {"", "2:250", "250/10", "0:1/1", "2:250/10.", "2:x/1", "2:250/10.3.4", "2:99999/1", "-1:2/3"})
    EXPECT_FALSE(ParseAddress(bad)) << bad;
}

TEST(LeagueFormats, ConfigurationErrorsNameTheKeyword) {
  const std::string member = "LeagueName Dice League\nBoardName Alpha\nBoardAddress 2:250/10\nHubAddress 2:250/1\n"
                             "Outbound /ob\nInbound /in\n";
  // The board's own address equals the hub's here, which makes it the hub: it needs Member lines
  // where a member needs HubKey.
  const std::string hub = "LeagueName Dice League\nBoardName Hub Board\nBoardAddress 2:250/1\nHubAddress 2:250/1\n"
                          "Outbound /ob\nInbound /in\n";
  struct Case {
    std::string text, error;  // empty error: read
  };
  // One error is reported even where several things are missing, as with a lone BoardName. The key
  // of 16 characters is just long enough, and the hub's own Member line may go without one.
  const Case cases[] = {
      {member + "HubKey 0123456789abcdef ; shared\n", ""},
      {member, "LEAGUE.CFG: HubKey: missing or shorter than 16 characters"},
      {member + "HubKey short\n", "LEAGUE.CFG: HubKey: missing or shorter than 16 characters"},
      {"BoardName X\n", "LEAGUE.CFG: LeagueName: missing"},
      {member + "HubKey 0123456789abcdef\nBoardAddress 2:250\n", "LEAGUE.CFG: BoardAddress: not an address of the form zone:net/node[.point]"},
      {member + "HubKey 0123456789abcdef\nGraceDays many\n", "LEAGUE.CFG: GraceDays: a number of days from 0 to 28 is needed"},
      {member + "HubKey 0123456789abcdef\nColour blue\n", "LEAGUE.CFG: COLOUR: no such keyword"},
      {hub, "LEAGUE.CFG: Member: the hub lists no member"},
      {hub + "Member 2:250/10 Alpha Board 0123456789abcdef\nMember 2:250/1 Hub Board\n", ""},
      {hub + "Member 2:250/10 Alpha tooshort\n", "LEAGUE.CFG: Member: 2:250/10: the key must have at least 16 characters"},
      {hub + "Member 2:250/10 A 0123456789abcdef\nMember 2:250/10 B 0123456789abcdef\n", "LEAGUE.CFG: Member: 2:250/10 is listed twice"},
  };
  for (const Case& c : cases) {
    const ConfigResult read = ReadLeagueConfig(c.text, "LEAGUE.CFG");
    EXPECT_EQ(read.error, c.error) << c.text;
    EXPECT_EQ(read.config.has_value(), c.error.empty()) << c.text;
  }
  const ConfigResult read = ReadLeagueConfig(hub + "Member 2:250/10 Alpha Board 0123456789abcdef\nMember 2:250/1 Hub Board\n", "x");
  ASSERT_TRUE(read.config);
  EXPECT_EQ(read.config->members[0].boardName, "Alpha Board");
  EXPECT_EQ(read.config->members[0].key, "0123456789abcdef");
  // This line has the hub's own address and no key, so its last word belongs to the name; on the
  // other line the last word is the key.
  EXPECT_EQ(read.config->members[1].boardName, "Hub Board");
  EXPECT_TRUE(read.config->members[1].key.empty());
}

// The tests below search for these values as text, so a change to the money, month, names or
// sequence must be made there too.
ScoreFile Scores() {
  ScoreFile file;
  file.header = {FileKind::kScores, *ParseAddress("2:250/10"), *ParseAddress("2:250/1"), "Dice League", "Alpha",
                 "2026-12", "2026-12-24 23:00:00", 7, false};
  file.players = {{1638400, "Ann Smith"}, {250, "Bob"}};
  return file;
}

TEST(LeagueFormats, ScoreFilesReadBackAndAnyChangeBreaksTheSignature) {
  const std::string signed_ = SignedScoreFile(Scores(), "0123456789abcdef");
  EXPECT_TRUE(SignatureValid(signed_, "0123456789abcdef"));
  EXPECT_FALSE(SignatureValid(signed_, "0123456789abcdeF"));
  std::string why;
  // Reading takes no key, so it says nothing about who signed the bytes; SignatureValid is a
  // separate step.
  const auto read = ReadScoreFile(signed_, why);
  ASSERT_TRUE(read) << why;
  EXPECT_EQ(read->header.month, "2026-12");
  EXPECT_EQ(read->header.sequence, 7u);
  ASSERT_EQ(read->players.size(), 2u);
  EXPECT_EQ(read->players[0].name, "Ann Smith");
  EXPECT_EQ(read->players[0].money, 1638400u);
  std::string tampered = signed_;
  tampered.replace(tampered.find("1638400"), 7, "9638400");
  EXPECT_FALSE(SignatureValid(tampered, "0123456789abcdef"));
}

TEST(LeagueFormats, DamagedFilesAreRefusedWithAReason) {
  const std::string good = SignedScoreFile(Scores(), "k");
  const auto edited = [&](std::string_view from, std::string_view to) {
    std::string text = good.substr(0, good.rfind("Signature "));
    text.replace(text.find(from), from.size(), to);
    // A signature line goes back on, so the refusal comes from the edit and not from a missing
    // signature.
    return text + "Signature " + std::string(64, '0') + "\n";
  };
  struct Case {
    std::string bytes, why;
  };
  const Case cases[] = {
      {"garbage", "no signature line at its end"},
      {edited("CBLEAGUE 1", "CBLEAGUE 9"), "not a league file"},
      {edited("Month 2026-12", "Month 2026-13"), "a damaged Month line"},
      {edited("Ann Smith", "Ann\x1b[2JSmith"), "a damaged Player line"},
      {edited("Player 250\tBob", "Player 0\tBob"), "a damaged Player line"},
      {edited("Count 2", "Count 3"), "its Count line does not match its players"},
      {edited("Sequence 7\n", ""), "a line of its header is missing"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(ReadScoreFile(c.bytes, why)) << c.why;
    EXPECT_EQ(why, c.why);
  }
  std::string why;
  // One byte over the limit and without a signature line: the size is the reason given.
  EXPECT_FALSE(PeekHeader(std::string(kMostFileBytes + 1, 'x'), why));
  EXPECT_EQ(why, "larger than a league file may be");
}

TEST(LeagueFormats, MergeRanksByMoneyAndOlderFilesWinTies) {
  // Three players hold 500; by their files' dates, 20, 22 and 24 December, they take ranks 2 to 4
  // between Top with 900 and Small with 100.
  ScoreFile early = Scores(), late = Scores(), hub = Scores();
  early.header.written = "2026-12-20 10:00:00";
  early.players = {{500, "Early"}, {100, "Small"}};
  late.header.written = "2026-12-24 10:00:00";
  late.players = {{500, "Late"}, {900, "Top"}};
  hub.header.written = "2026-12-22 10:00:00";
  hub.players = {{500, "Middle"}};
  // The late board first in the list: the order of the boards must not decide a tie.
  const auto ranked = RankPlayers({{&late, "Late Board"}, {&early, "Early Board"}, {&hub, "Hub"}});
  ASSERT_EQ(ranked.size(), 5u);
  const char* names[] = {"Top", "Early", "Middle", "Late", "Small"};
  for (std::size_t i = 0; i < ranked.size(); ++i) {
    EXPECT_EQ(ranked[i].place.name, names[i]);
    EXPECT_EQ(ranked[i].place.rank, i + 1);
  }
  // All three headers say Alpha; the board shown is the name passed beside the file.
  EXPECT_EQ(ranked[1].place.board, "Early Board");
  // A board gets the first places and its own players below them.
  const auto places = PlacesFor(ranked, 1, 2);
  // Index 1 in the list is Early Board and 2 is the number of first places: Top, Early, then
  // Small, since Early is not repeated.
  ASSERT_EQ(places.size(), 3u);
  EXPECT_EQ(places[2].name, "Small");
  // Small keeps its rank in the whole league, not its position 3 in this list.
  EXPECT_EQ(places[2].rank, 5u);
}

}  // namespace
}  // namespace league
