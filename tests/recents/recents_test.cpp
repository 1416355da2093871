// The recent-files submenu: entries newest first, tags, check mark, removal.
#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

#include "app/MenuAccessors.h"
#include "platform/Errors.h"
#include "recents/OpenRecentModule_200.h"

namespace R = OpenRecentModule_200;

namespace {

// The seventeen items of the submenu, top to bottom.
std::vector<platform::MenuItem*> SubmenuItems() {
  std::vector<platform::MenuItem*> items;
  // The fifteen entry items come first, in order, followed by the separator and the delete item,
  // so SubMenu(i) and entry i of this list stay the same item.
  for (int i = 0; i < 15; ++i) items.push_back(SubMenu(i));
  items.push_back(UntitledSeparator());
  items.push_back(MenuSuppress());
  return items;
}

int CheckedCount() {
  int n = 0;
  // Hidden items count too, so a check mark left on a hidden item still shows up here.
  for (platform::MenuItem* item : SubmenuItems()) n += item->Checked() ? 1 : 0;
  return n;
}

// n entries: paths "/data/file<k>.txt" and names "file<k>", oldest first.
void Fill(int n) {
  // Clearing first keeps repeated fills in one test from appending onto the previous lists.
  R::InitRecents();
  for (int k = 0; k < n; ++k) {
    R::FilePathName << QString("/data/file%1.txt").arg(k);
    R::FileSurName << QString("file%1").arg(k);
  }
  // The count is set by hand rather than taken from the lists. UpdateMenu reads it, and later
  // tests set it apart from the list sizes.
  R::NbrRecents = n;
  // The rebuild puts list element n-1-i on item i. With n = 5, item 0 shows file4 with tag 4 and
  // item 4 shows file0 with tag 0.
  R::UpdateMenu();
}

class RecentsTest : public ::testing::Test {
 protected:
  // The module's lists and count live in R and outlive a test, so both ends reset them.
  void SetUp() override { R::InitRecents(); }
  void TearDown() override { R::InitRecents(); }
};

}  // namespace

TEST_F(RecentsTest, InitRecentsEmptiesTheListsAndHidesTheSubmenu) {
  Fill(4);
  // A default list and index are set here to show that InitRecents resets them too, the index back
  // to -1.
  R::FileRecentDefault << 3;
  R::IndexDefaultRecent = 2;
  R::InitRecents();
  EXPECT_TRUE(R::FilePathName.isEmpty());
  EXPECT_TRUE(R::FileSurName.isEmpty());
  EXPECT_TRUE(R::FileRecentDefault.isEmpty());
  EXPECT_EQ(R::NbrRecents, 0);
  EXPECT_EQ(R::IndexDefaultRecent, -1);
  EXPECT_FALSE(MenuOpenRecent()->Visible());
  for (platform::MenuItem* item : SubmenuItems()) EXPECT_FALSE(item->Visible()) << item->Name().toStdString();
  EXPECT_EQ(CheckedCount(), 0);
}

TEST_F(RecentsTest, UpToFifteenEntriesShowNewestFirstWithListIndexAsTag) {
  for (int n : {1, 2, 5, 15}) {
    SCOPED_TRACE(n);
    Fill(n);
    EXPECT_TRUE(MenuOpenRecent()->Visible());
    EXPECT_TRUE(UntitledSeparator()->Visible());
    EXPECT_TRUE(MenuSuppress()->Visible());
    for (int i = 0; i < 15; ++i) {
      platform::MenuItem* item = SubMenu(i);
      // After a rebuild, only item 0 carries the check mark, whatever the count.
      EXPECT_EQ(item->Checked(), i == 0) << i;
      if (i < n) {
        EXPECT_TRUE(item->Visible()) << i;
        EXPECT_EQ(item->Text(), QString("file%1").arg(n - 1 - i)) << i;
        EXPECT_EQ(item->Tag(), QVariant(int32_t(n - 1 - i))) << i;
      } else {
        EXPECT_FALSE(item->Visible()) << i;
      }
    }
  }
  // Fifteen: the first item shows the last element, the last item the first.
  EXPECT_EQ(SubMenu0()->Text(), "file14");
  EXPECT_EQ(SubMenu14()->Text(), "file0");
  EXPECT_EQ(SubMenu14()->Tag().toInt(), 0);
}

TEST_F(RecentsTest, MoreThanFifteenEntriesShowOnlySeparatorAndDelete) {
  // Above fifteen entries no entry item shows, yet item 0 keeps the mark.
  for (int n : {16, 40}) {
    SCOPED_TRACE(n);
    Fill(n);
    EXPECT_TRUE(MenuOpenRecent()->Visible());
    EXPECT_TRUE(UntitledSeparator()->Visible());
    EXPECT_TRUE(MenuSuppress()->Visible());
    for (int i = 0; i < 15; ++i) EXPECT_FALSE(SubMenu(i)->Visible()) << i;
    EXPECT_TRUE(SubMenu0()->Checked());   // checked, though hidden
    EXPECT_EQ(CheckedCount(), 1);
  }
}

TEST_F(RecentsTest, ACountThatFallsHidesTheSurplusItemsButKeepsTheirTextAndTag) {
  Fill(5);
  // From the five-entry build, item 3 held element 1 and item 4 held element 0. Hiding them leaves
  // that text and tag in place.
  R::FilePathName = R::FilePathName.mid(0, 3);
  R::FileSurName = R::FileSurName.mid(0, 3);
  R::NbrRecents = 3;
  R::UpdateMenu();
  EXPECT_FALSE(SubMenu3()->Visible());
  EXPECT_FALSE(SubMenu4()->Visible());
  EXPECT_EQ(SubMenu3()->Text(), "file1");
  EXPECT_EQ(SubMenu3()->Tag(), QVariant(int32_t(1)));
  EXPECT_EQ(SubMenu4()->Text(), "file0");
  EXPECT_EQ(SubMenu4()->Tag(), QVariant(int32_t(0)));
  EXPECT_EQ(SubMenu0()->Text(), "file2");
}

TEST_F(RecentsTest, ANegativeCountShowsNothing) {
  // A negative count is handled like zero: the submenu hides and no item is checked.
  R::NbrRecents = -3;
  R::UpdateMenu();
  EXPECT_FALSE(MenuOpenRecent()->Visible());
  EXPECT_EQ(CheckedCount(), 0);
}

TEST_F(RecentsTest, DeleteRecentRemovesOnlyTheFirstEqualPathAndLeavesNoCheckMark) {
  Fill(4);
  // DeleteRecent drops index 1 only, leaving file0, file2 and copy. The rebuild with three entries
  // puts copy on item 0 and file0 on item 2, and unlike Fill it leaves no item checked.
  R::FilePathName[3] = "/data/file1.txt";   // the same path twice: at 1 and at 3
  R::FileSurName[3] = "copy";
  R::FileRecentDefault << 7 << 8;
  R::DeleteRecent("/data/file1.txt");
  EXPECT_EQ(R::FilePathName, QStringList({"/data/file0.txt", "/data/file2.txt", "/data/file1.txt"}));
  EXPECT_EQ(R::FileSurName, QStringList({"file0", "file2", "copy"}));
  EXPECT_EQ(R::NbrRecents, 3);
  EXPECT_EQ(R::FileRecentDefault, QList<int32_t>({7, 8}));
  EXPECT_EQ(SubMenu0()->Text(), "copy");
  EXPECT_EQ(SubMenu2()->Text(), "file0");
  EXPECT_EQ(SubMenu2()->Tag().toInt(), 0);
  EXPECT_TRUE(SubMenu2()->Visible());
  EXPECT_FALSE(SubMenu3()->Visible());
  EXPECT_EQ(CheckedCount(), 0);
}

TEST_F(RecentsTest, DeleteRecentOfAnUnknownPathChangesNothing) {
  Fill(3);
  const QStringList paths = R::FilePathName;
  // Item 0 is still checked afterwards, so no rebuild ran for either call.
  R::DeleteRecent("/data/other.txt");
  R::DeleteRecent("");
  EXPECT_EQ(R::FilePathName, paths);
  EXPECT_EQ(R::NbrRecents, 3);
  EXPECT_TRUE(SubMenu0()->Checked());   // the submenu was not rebuilt
}

TEST_F(RecentsTest, DeleteRecentOfTheOnlyEntryHidesTheSubmenu) {
  Fill(1);
  EXPECT_TRUE(MenuOpenRecent()->Visible());
  // Removing the last entry brings the count to 0, which hides the submenu and its delete item.
  R::DeleteRecent("/data/file0.txt");
  EXPECT_EQ(R::NbrRecents, 0);
  EXPECT_TRUE(R::FilePathName.isEmpty());
  EXPECT_FALSE(MenuOpenRecent()->Visible());
  EXPECT_FALSE(MenuSuppress()->Visible());
  EXPECT_EQ(CheckedCount(), 0);
}

// Lists put out of step by hand are an index error, raised before anything changes.
TEST_F(RecentsTest, ListsOutOfStepRaiseAnIndexErrorWithoutChangingThem) {
  Fill(2);
  // With one name fewer than paths, DeleteRecent throws before touching either list, and
  // UpdateMenu throws for a count of 2 against one name.
  R::FileSurName.removeLast();
  EXPECT_THROW(R::DeleteRecent("/data/file1.txt"), platform::OutOfBoundsException);
  EXPECT_EQ(R::FilePathName.size(), 2);
  EXPECT_EQ(R::FileSurName.size(), 1);
  EXPECT_THROW(R::UpdateMenu(), platform::OutOfBoundsException);
}
