// Qt's own windows speak the program's language: once the language routine has set
// French, the picture's save dialog and the edit menu of a numeric field are in French;
// once it has set English, in English again. A language Qt has no translation for leaves
// them in English without a word.
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>

#include "modal_dialog.h"
#include "numfields/EditNum.h"
#include "platform/QtTexts.h"
#include "platform/Seams.h"
#include "texts_fixture.h"

namespace {

using texts_test::FreshTexts;
using texts_test::Switch;

// What the save dialog shows: its labels, its buttons and the heads of its columns, read
// while it runs modally, as the program runs it; then it is cancelled.
QStringList SaveDialogTexts() {
  QStringList seen;
  EXPECT_TRUE(InModalDialog<QFileDialog>(
      [] {
        const QString chosen = platform::SaveFile(QStringLiteral("Tarvelo"), QStringLiteral("Tarvelo"),
                                                  QStringLiteral("Tarvelo.jpg"), QStringLiteral("JPEG (*.jpg)"));
        EXPECT_TRUE(chosen.isEmpty());
      },
      [&seen](QFileDialog* d) {
        for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
          if (auto* l = d->findChild<QLabel*>(QLatin1String(name))) seen << l->text();
        if (auto* box = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
          for (QAbstractButton* b : box->buttons()) seen << b->text();
        if (auto* tree = d->findChild<QTreeView*>(QStringLiteral("treeView")))
          for (int c = 0; c < tree->model()->columnCount(); ++c)
            seen << tree->model()->headerData(c, Qt::Horizontal).toString();
        d->reject();
      }));
  return seen;
}

// The edit menu a right-click on a numeric field opens, as its action texts.
QStringList FieldMenuTexts() {
  EditNum field;
  field.setText(QStringLiteral("1.01000"));
  field.show();
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), field.mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(&field, &click);
  QStringList seen;
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  EXPECT_NE(menu, nullptr);
  if (!menu) return seen;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) seen << a->text().section(u'\t', 0, 0);
  menu->close();
  return seen;
}

using QtTexts = FreshTexts;

const QStringList kEnglishDialog = {"Look in:", "File &name:", "Files of type:", "&Save", "Cancel",
                                    "Name", "Size", "Type", "Date Modified"};
const QStringList kEnglishMenu = {"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"};

TEST_F(QtTexts, FollowTheProgramsLanguage) {
  // scripts/setup installs Qt's translations: without them this test has nothing to see.
  ASSERT_TRUE(QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_fr.qm")))
      << "Qt's French translation is not installed";
  Switch(0);
  EXPECT_EQ(SaveDialogTexts(), kEnglishDialog);
  EXPECT_EQ(FieldMenuTexts(), kEnglishMenu);
  Switch(1);
  EXPECT_EQ(platform::QtTextsLanguage(), "fr");
  EXPECT_EQ(SaveDialogTexts(),
            (QStringList{"Voir dans :", "&Nom de fichier :", "Fichiers de type :", "&Enregistrer", "Annuler", "Nom",
                         "Taille", "Type", QString::fromUtf8("Dernière modification")}));
  EXPECT_EQ(FieldMenuTexts(),
            (QStringList{"&Annuler", QString::fromUtf8("&Rétablir"), "Co&uper", "Cop&ier", "Co&ller", "Supprimer",
                         QString::fromUtf8("Tout sélectionner")}));
  // Set again, it stays French; back to English, English again.
  Switch(1);
  EXPECT_EQ(FieldMenuTexts().value(0), "&Annuler");
  Switch(0);
  EXPECT_EQ(platform::QtTextsLanguage(), "");
  EXPECT_EQ(SaveDialogTexts(), kEnglishDialog);
  EXPECT_EQ(FieldMenuTexts(), kEnglishMenu);
}

// A language Qt has no translation for (here one that does not exist, as French does not
// where Qt's translations are not installed) leaves Qt's texts in English: no message,
// no failure, and the language in use before is let go.
TEST_F(QtTexts, AMissingTranslationLeavesThemInEnglish) {
  Switch(1);
  EXPECT_FALSE(platform::UseQtTexts(QStringLiteral("xx")));
  EXPECT_EQ(platform::QtTextsLanguage(), "");
  EXPECT_EQ(FieldMenuTexts(), kEnglishMenu);
  EXPECT_EQ(SaveDialogTexts(), kEnglishDialog);
}

}  // namespace
