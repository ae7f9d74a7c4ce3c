// The save file: its exact text, what each container writes, and writes that fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "save/SaveAndLoadData.h"
#include "save_fixture.h"

using save_test::SaveTown;

namespace {

// The members must stand in the order the record writes them, since the whole file is compared as
// one string. Equal y and w of 0.7071068 are a quarter turn about the y axis. %CASH% stands in for
// the sum because it depends on the price of the speakers sold.
const char* kFullHaul =
    "{\"itemsInBag\":[\"Magazine_2\",\"Magazine_16\",\"Magazine_17\",\"Guitar_13\"],"
    "\"itemsCarBox\":[\"Laptop_1\",\"Painting_5\"],"
    "\"itemsCarTrunk\":[\"TV_0\",\"BedroomTV_14\"],"
    "\"allStoleCash\":[\"Cash_3\",\"SafeCash_11\"],"
    "\"allSoldItems\":[\"Speakers_4\"],"
    "\"playerPosition\":{\"x\":262.7,\"y\":10.8,\"z\":234.3},"
    "\"playerCarPosition\":{\"x\":12.5,\"y\":0.25,\"z\":-3.0},"
    "\"playerCarPRotation\":{\"x\":0.0,\"y\":0.7071068,\"z\":0.0,\"w\":0.7071068},"
    "\"cash\":%CASH%,\"isHouseBaught\":true}";

// No write's temporary file is left in the data folder.
bool no_temporaries() {
  // Looks at the top level of the data folder only, so a temporary file in a subfolder is not seen
  // here.
  for (const auto& e : std::filesystem::directory_iterator(engine::files::data_dir())) {
    if (e.path().extension() == ".tmp") return false;
  }
  return true;
}

std::string full_haul_text(int cash) {
  std::string s = kFullHaul;
  // 6 is the length of "%CASH%". Were the mark gone from the text, find would give npos and
  // replace would throw.
  s.replace(s.find("%CASH%"), 6, std::to_string(cash));
  return s;
}

}  // namespace

TEST(SaveFile, AFullHaulWritesTheExactCompactRecordAndSetsIsGameSave) {
  SaveTown town;
  // The highest number in the expected text is 17, in Magazine_17, which fits 18 entries counted
  // from 0.
  ASSERT_EQ(town.hub()->stealableItem.size(), 18u) << "the house's loot and the two extra magazines";
  town.TakeFullHaul();
  const int money = town.level()->totalMoney;
  // Only the two piles of cash and the sold speakers count as money; loot still in the bag, box or
  // trunk adds nothing.
  EXPECT_EQ(money, 150 + 500 + town.Loot("Speakers")->price);
  // Reading 0 here shows that the 1 further down comes from the save and not from gathering the
  // haul.
  EXPECT_EQ(engine::Prefs::get_int("isGameSave"), 0);

  town.sm()->SaveData();
  EXPECT_EQ(town.SaveText().value_or("none"), full_haul_text(money));
  EXPECT_EQ(engine::Prefs::get_int("isGameSave"), 1);
  EXPECT_TRUE(no_temporaries());
}

// Empty containers, where the player stands, and a second save over the first.
TEST(SaveFile, EmptyContainersTheFixedStartPointAndTheLastSaveOnly) {
  SaveTown town;
  // Moves the player off the start point, so the position found in the record cannot have come
  // from where he stands.
  town.hub()->FPSplayer->transform().set_position(engine::Vec3(1, 2, 3));
  town.sm()->SaveData();
  SaveableItems first = town.Saved();
  EXPECT_TRUE(first.itemsInBag.empty() && first.itemsCarBox.empty() && first.itemsCarTrunk.empty() &&
              first.allStoleCash.empty() && first.allSoldItems.empty());
  EXPECT_EQ(first.playerPosition, engine::Vec3(262.7f, 10.8f, 234.3f));
  EXPECT_EQ(first.cash, 0);
  EXPECT_FALSE(first.isHouseBaught);
  // The raw text is checked too: an empty container is written out as [] in its place, not left
  // out.
  EXPECT_NE(town.SaveText()->find("\"itemsInBag\":[],\"itemsCarBox\":[],\"itemsCarTrunk\":[],"), std::string::npos);

  town.Loot("Cash")->PickUpItem();
  town.sm()->SaveData();
  SaveableItems second = town.Saved();
  EXPECT_EQ(second.allStoleCash, std::vector<std::string>{"Cash_3"});
  EXPECT_EQ(second.cash, 150);
}

// Every float reads back as the very same 32-bit value, however many digits it needs.
TEST(SaveFile, FloatsReadBackBitForBit) {
  // Awkward values: 16777217 has no float of its own and becomes 16777216, 3.4028235e38 is the
  // largest float, 1.17549435e-38 the smallest normal one, and 1e-38 and 7.006492e-45 lie below
  // that, among the subnormals.
  const float values[] = {262.7f, 0.1f, 1.0f / 3.0f, -0.0f, 1e-38f, 3.4028235e38f, 16777217.0f, 1.17549435e-38f,
                          7.006492e-45f, 0.70710677f, -123456.789f};
  for (float f : values) {
    SaveableItems r;
    // Negating and halving cannot overflow, and halving reaches further down: 7.006492e-45 is five
    // of the smallest float steps, and its half, two and a half steps, rounds to two.
    r.playerCarPosition = engine::Vec3(f, -f, f * 0.5f);
    r.playerCarPRotation = engine::Quat(f, f, -f, f);
    auto back = SaveableItems::FromJson(r.ToJson());
    ASSERT_TRUE(back) << r.ToJson();
    EXPECT_TRUE(*back == r) << f << " became " << back->playerCarPosition.x << " in " << r.ToJson();
  }
}

// A write that fails leaves the old file byte for byte and "isGameSave" untouched, and
// says so in one line that tells whether an earlier save remains; a folder in the file's
// place is not written over.
TEST(SaveFile, AFailedWriteKeepsTheOldFileAndDoesNotReportSuccess) {
  SaveTown town;
  // The failure is armed afresh on each call and used up by that save, so a plain SaveData after
  // it works again.
  auto failed_save = [&] {
    engine::files::fail_next_replace_for_test();
    testing::internal::CaptureStderr();
    town.sm()->SaveData();
    return testing::internal::GetCapturedStderr();
  };
  std::string err = failed_save();
  EXPECT_FALSE(town.SaveText());
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("the game was not saved: cannot write " + SaveAndLoadData::PathOf("firstSave")), std::string::npos)
      << err;
  EXPECT_NE(err.find("; there is no earlier save\n"), std::string::npos) << err;

  town.Loot("Cash")->PickUpItem();
  town.sm()->SaveData();
  const std::string before = town.SaveText().value();
  // The save that just worked set the key to 1. Without this the failed save could set it again
  // unnoticed.
  engine::Prefs::delete_key("isGameSave");

  // Makes the record in memory differ from the file, so a write that slipped through would change
  // the text compared below.
  town.Loot("SafeCash")->PickUpItem();
  err = failed_save();
  EXPECT_EQ(town.SaveText().value_or("none"), before);
  EXPECT_EQ(engine::Prefs::get_int("isGameSave"), 0);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("; the earlier save is kept\n"), std::string::npos) << err;
  EXPECT_TRUE(no_temporaries());

  SaveAndLoadData* file = town.hub()->saveAndLoad->get_component<SaveAndLoadData>();
  // The inner folder lets the last check of this part show that the contents survived, not just
  // the outer name.
  std::filesystem::create_directories(std::filesystem::path(SaveAndLoadData::PathOf("blocked")) / "inside");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(file->SaveRecord(town.Saved(), "blocked"));
  err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "townheist: the game was not saved: the saved game " + SaveAndLoadData::PathOf("blocked") +
                     " cannot be read (not a regular file), so nothing replaces it\n");
  EXPECT_EQ(engine::Prefs::get_int("isGameSave"), 0);
  EXPECT_TRUE(std::filesystem::is_directory(SaveAndLoadData::PathOf("blocked") + "/inside"));

  // The next save that works replaces the old file and sets the key.
  town.sm()->SaveData();
  // The safe's cash was picked up before the failed save and stayed in the game, so this save
  // records it with the first.
  EXPECT_EQ(town.Saved().allStoleCash, (std::vector<std::string>{"Cash_3", "SafeCash_11"}));
  EXPECT_EQ(engine::Prefs::get_int("isGameSave"), 1);
}

// A save that is a link stays one: the record is written where the link leads.
TEST(SaveFile, ALinkedSaveIsWrittenAtItsTarget) {
  SaveTown town;
  const std::filesystem::path data = engine::files::data_dir();
  std::filesystem::create_directories(data / "cloud");
  // The link is relative to the folder it lies in and its target does not exist yet, so the first
  // save has to create the file through the link, and the second has to replace an existing one.
  std::filesystem::create_symlink("cloud/mine.Kestrin", SaveAndLoadData::PathOf("firstSave"));
  town.Loot("Cash")->PickUpItem();
  town.sm()->SaveData();
  EXPECT_TRUE(std::filesystem::is_symlink(SaveAndLoadData::PathOf("firstSave")));
  EXPECT_EQ(town.Saved().allStoleCash, std::vector<std::string>{"Cash_3"});
  town.Loot("SafeCash")->PickUpItem();
  town.sm()->SaveData();
  EXPECT_TRUE(std::filesystem::is_symlink(SaveAndLoadData::PathOf("firstSave")));
  // Reads the target by its own path, not through the link. A missing file becomes empty text,
  // which gives no record and stops the test at the assertion.
  auto record = SaveableItems::FromJson(engine::files::read_text(data / "cloud" / "mine.Kestrin").value_or(""));
  ASSERT_TRUE(record);
  EXPECT_EQ(record->allStoleCash, (std::vector<std::string>{"Cash_3", "SafeCash_11"}));
  // One entry means the target alone: no temporary file stays beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data / "cloud"), {}), 1);
}

// Anything but a whole record reads as no record, with the reason.
TEST(SaveFile, DamagedTextReadsAsNoRecord) {
  SaveableItems good;
  good.itemsInBag = {"TV_0"};
  good.playerPosition = engine::Vec3(262.7f, 10.8f, 234.3f);
  const std::string whole = good.ToJson();
  // Changes the first match only. A pattern that is not in the text makes replace throw, so a case
  // cannot quietly test the undamaged record.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string s = whole;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  struct Case {
    std::string text;
    const char* why;
  };
  // The cash limits are missed by one on either side of a 32-bit int. 1e39 fits a double but not a
  // float, whose largest value is about 3.4e38. The byte 0xff never occurs in UTF-8. The 100000
  // nested brackets are well-formed JSON, so they must be parsed without exhausting the stack and
  // are then refused for not being an object.
  const Case cases[] = {
      {"", "not JSON"},
      {whole.substr(0, whole.size() / 2), "not JSON"},
      {"[" + whole + "]", "not a JSON object"},
      {"null", "not a JSON object"},
      {replaced("\"cash\":0,", ""), "\"cash\" is missing"},
      {replaced("\"cash\":0", "\"cash\":\"0\""), "\"cash\" is not a whole number"},
      {replaced("\"cash\":0", "\"cash\":1.5"), "\"cash\" is not a whole number"},
      {replaced("\"cash\":0", "\"cash\":2147483648"), "\"cash\" is out of range"},
      {replaced("\"cash\":0", "\"cash\":-2147483649"), "\"cash\" is out of range"},
      {replaced("[\"TV_0\"]", "[\"TV_0\",7]"), "\"itemsInBag\" holds something other than text"},
      {replaced("[\"TV_0\"]", "\"TV_0\""), "\"itemsInBag\" is not an array"},
      {replaced("\"x\":262.7", "\"x\":1e39"), "\"playerPosition\" holds a number out of range"},
      {replaced("\"w\":1.0", "\"w\":null"), "\"playerCarPRotation\" lacks a number"},
      {replaced("false", "0"), "\"isHouseBaught\" is not true or false"},
      {replaced("TV_0", "TV\xff_0"), "not JSON"},
      {std::string(100000, '[') + std::string(100000, ']'), "not a JSON object"},
  };
  for (const Case& c : cases) {
    // Cut short so that a failure does not print the 200000 brackets of the last case.
    SCOPED_TRACE(c.text.substr(0, 120));
    // Fresh for each case, so a reason left by an earlier one cannot satisfy the check.
    std::string why;
    EXPECT_FALSE(SaveableItems::FromJson(c.text, &why));
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
  // Members the game does not know are left aside.
  auto extra = SaveableItems::FromJson(replaced("{", "{\"version\":2,"));
  ASSERT_TRUE(extra);
  // The first brace is the record's own, so "version" landed at the top level; the known members
  // must still read back unchanged.
  EXPECT_TRUE(*extra == good);
}
