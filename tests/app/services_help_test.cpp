// The help document of each language, and the web copy when it cannot be opened; what
// the help says of the dialogs' fields and of the menus, held to the program.
#include <QDir>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>
#include <functional>
#include <vector>

#include "app/MainMenuBar.h"
#include "app/Startup.h"
#include "numfields/ContainerNumEdit.h"
#include "numfields/EditNum.h"
#include "numfields/ParamDlg.h"
#include "phasespace/MW.h"
#include "phasespace/Monitor.h"
#include "phasespace/ScanDlg.h"
#include "update/AboutDlg.h"

#include "platform/Resources.h"
#include "modal_dialog.h"
#include "services_fixture.h"

namespace {

class Help : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    ASSERT_TRUE(resources.isValid());
    ASSERT_TRUE(QDir(resources.path()).mkdir("Documentation Mac"));
    platform::SetResourcesFolderOverride(resources.path());
    platform::hooks().openDocument = [this](const QString& path) {
      events.push_back("document " + path);
      return documentOpens;
    };
    platform::hooks().openUrl = [this](const QString& url) {
      events.push_back("url " + url + " after " + QString::number(boxes.shown.size()) + " messages");
      return urlOpens;
    };
    boxes.AnswerAllWith(platform::kMsgOk);
  }
  void TearDown() override {
    platform::SetResourcesFolderOverride(QString());
    ServicesTest::TearDown();
  }
  QString Doc(const QString& name) const { return resources.path() + "/Documentation Mac/" + name; }
  void AddDoc(const QString& name) const {
    QFile f(Doc(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4\n");
  }

  QTemporaryDir resources;
  platform::MsgBoxRecorder boxes;
  std::vector<QString> events;
  bool documentOpens = true;
  bool urlOpens = true;
};

TEST_F(Help, OpensTheDocumentOfEachLanguage) {
  AddDoc("MacHelpTarveloEnglish.pdf");
  AddDoc("MacHelpTarveloFrench.pdf");
  SetLanguage(0);
  EXPECT_TRUE(app->_AideHelp_Action());
  SetLanguage(1);
  app->DoHelp();
  EXPECT_TRUE(boxes.shown.empty());
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], "document " + Doc("MacHelpTarveloEnglish.pdf"));
  EXPECT_EQ(events[1], "document " + Doc("MacHelpTarveloFrench.pdf"));
}

TEST_F(Help, MissingOrUnopenableDocumentGivesTheMessageThenTheWebCopy) {
  struct Case {
    const char* name;
    int32_t langage;
    bool present, opens;
    QString text;
  };
  const Case cases[] = {
      {"English, missing", 0, false, true,
       "Unable to find file MacHelpTarveloEnglish.pdf.\nTry to locate the file on the web."},
      {"French, missing", 1, false, true,
       "Impossible de trouver le fichier MacHelpTarveloFrench.pdf.\n"
       "Essai pour localiser le fichier sur le web."},
      // The document is there but nothing opens it: no viewer, not a missing file. The
      // message gives its full path on a line of its own ("%1"), for another program.
      {"English, no viewer", 0, true, false,
       "No PDF viewer was found to open the help file MacHelpTarveloEnglish.pdf.\n"
       "It is on this computer, to open with a program of your choice:\n%1\n"
       "Try to locate the file on the web."},
      {"French, no viewer", 1, true, false,
       "Aucun lecteur PDF n'a \u00e9t\u00e9 trouv\u00e9 pour ouvrir le fichier d'aide "
       "MacHelpTarveloFrench.pdf.\n"
       "Il se trouve sur cet ordinateur, \u00e0 ouvrir avec le programme de votre choix :\n%1\n"
       "Essai pour localiser le fichier sur le web."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString doc = c.langage == 0 ? "MacHelpTarveloEnglish.pdf" : "MacHelpTarveloFrench.pdf";
    QFile::remove(Doc(doc));
    if (c.present) AddDoc(doc);
    documentOpens = c.opens;
    SetLanguage(c.langage);
    boxes.shown.clear();
    events.clear();
    app->DoHelp();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, c.present ? c.text.arg(Doc(doc)) : c.text);
    EXPECT_EQ(boxes.shown[0].code, 0);
    EXPECT_TRUE(boxes.shown[0].title.isEmpty());
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "url " + SabirBasic::URLHelpFileName + " after 1 messages");
    EXPECT_TRUE(SabirBasic::URLHelpFileName.endsWith("/Contents/Tarvelo/MacHelp"));
  }
}

// Neither a PDF viewer nor a web browser: after the first message and the attempt at
// the web copy, a second message says that it could not be opened and gives its address.
TEST_F(Help, NoViewerAndNoBrowserGivesTheWebAddress) {
  AddDoc("MacHelpTarveloEnglish.pdf");
  AddDoc("MacHelpTarveloFrench.pdf");
  documentOpens = false;
  urlOpens = false;
  struct Case {
    int32_t langage;
    QString first, second;
  };
  const Case cases[] = {
      {0, "No PDF viewer was found to open the help file MacHelpTarveloEnglish.pdf.\n"
          "It is on this computer, to open with a program of your choice:\n" +
              Doc("MacHelpTarveloEnglish.pdf") + "\nTry to locate the file on the web.",
       "No web browser could open the help on the web either. Its address is:\n"},
      {1, "Aucun lecteur PDF n'a \u00e9t\u00e9 trouv\u00e9 pour ouvrir le fichier d'aide "
          "MacHelpTarveloFrench.pdf.\n"
          "Il se trouve sur cet ordinateur, \u00e0 ouvrir avec le programme de votre choix :\n" +
              Doc("MacHelpTarveloFrench.pdf") + "\nEssai pour localiser le fichier sur le web.",
       "Aucun navigateur web n'a pu ouvrir non plus l'aide sur le web. Son adresse est :\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.langage);
    SetLanguage(c.langage);
    boxes.shown.clear();
    events.clear();
    EXPECT_TRUE(app->_AideHelp_Action());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], "url " + SabirBasic::URLHelpFileName + " after 1 messages");
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, c.first);
    EXPECT_EQ(boxes.shown[1].text, c.second + SabirBasic::URLHelpFileName);
    EXPECT_TRUE(SabirBasic::URLHelpFileName.startsWith("https://"));
    EXPECT_EQ(boxes.shown[1].code, 0);
    EXPECT_TRUE(boxes.shown[1].title.isEmpty());
  }
  // A browser that opens the web copy leaves the one message.
  urlOpens = true;
  boxes.shown.clear();
  app->DoHelp();
  EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(Help, F1RunsTheHelpCommandInEveryWindow) {
  AddDoc("MacHelpTarveloEnglish.pdf");
  _ApplicationAddMenuHandlers();
  InstallHelpKey();
  InstallHelpKey();   // once is enough: a second call adds no second filter
  platform::hooks().showModal = nullptr;

  MW* mw = MW::Get();
  mw->show();
  mw->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(mw, 120000));
  QTest::keyClick(mw->windowHandle(), Qt::Key_F1);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], "document " + Doc("MacHelpTarveloEnglish.pdf"));

  // The progress window, once the user has clicked into it.
  Monitor* mon = Monitor::Get();
  mon->show();
  mon->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(mon, 120000));
  QTest::keyClick(mon->windowHandle(), Qt::Key_F1);
  EXPECT_EQ(events.size(), 2u);
  mon->hide();

  // A modal dialog in its own loop: the about box, whose text points to F1.
  EXPECT_TRUE(SabirBasic::AboutStr.contains("F1"));
  EXPECT_TRUE(InModalDialog<AboutDlg>([&] { app->_AideApropos_Action(); },
                                      [](AboutDlg* box) {
                                        box->activateWindow();
                                        EXPECT_TRUE(QTest::qWaitForWindowActive(box, 120000));
                                        QTest::keyClick(box->windowHandle(), Qt::Key_F1);
                                        box->PBOk->click();
                                      }));
  EXPECT_EQ(events.size(), 3u);
  // Other keys, and F1 with a modifier, are not the help key.
  QTest::keyClick(mw->windowHandle(), Qt::Key_F2);
  QTest::keyClick(mw->windowHandle(), Qt::Key_F1, Qt::ShiftModifier);
  EXPECT_EQ(events.size(), 3u);
  EXPECT_TRUE(boxes.shown.empty());
  delete mw;
}

// ---------------------------------------------------------------------------------------
// What the help says, read from the sources the help documents are made from.

QString HelpSource(int32_t langage) {
  QFile f(QStringLiteral(TARVELO_HELP_SOURCES "/MacHelpTarvelo") +
          (langage == 1 ? QStringLiteral("French.md") : QStringLiteral("English.md")));
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A field as the help gives it: its label in bold, then in brackets its bounds
// ("0.01 to 10", "0.01 à 10") and whether it takes whole numbers.
struct HelpField {
  double min = 0.0, max = 0.0;
  bool whole = false;
};

std::vector<HelpField> FieldsNamed(const QString& help, const QString& label, int32_t langage) {
  const QRegularExpression re(QStringLiteral("\\*\\*") + QRegularExpression::escape(label) +
                              QStringLiteral("\\*\\*[^(*\\n]{0,40}\\(\\s*(-?[0-9.]+)\\s+(?:to|à)\\s+"
                                             "(-?[0-9.]+)([^)]*)\\)"));
  const QString wholeWord = langage == 1 ? QStringLiteral("entiers") : QStringLiteral("whole");
  std::vector<HelpField> found;
  for (auto it = re.globalMatch(help); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    found.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).contains(wholeWord)});
  }
  return found;
}

// Runs the dialog that a click on `button` opens, looks at its fields while it is shown,
// and closes it with Cancel, as a user who only looks.
template <class Dialog>
void LookAtDialog(QPushButton* button, const std::function<void(QDialog*)>& look) {
  EXPECT_TRUE(InModalDialog<Dialog>([button] { button->click(); },
                                    [&look](Dialog* d) {
                                      EXPECT_EQ(d, Dialog::Get());
                                      look(d);
                                      auto* cancel = d->template findChild<QPushButton*>(QStringLiteral("PBCancel"));
                                      ASSERT_NE(cancel, nullptr);
                                      cancel->click();
                                    }));
}

// Every field of the parameters and scan dialogs is in the help under its label as the
// dialog shows it, in the dialog's language, with the dialog's bounds, and said to take
// whole numbers exactly when it does.
TEST_F(Help, NamesEveryDialogFieldByItsLabelWithItsBounds) {
  platform::hooks().showModal = nullptr;
  for (int32_t langage : {0, 1}) {
    SCOPED_TRACE(langage);
    SetLanguage(langage);
    const QString help = HelpSource(langage);
    ASSERT_FALSE(help.isEmpty());
    app->SetSimulationDefaults();
    app->FirstLaunch = false;
    app->PremierLancement = false;
    int fields = 0;
    auto look = [&](QDialog* d) {
      for (ContainerNumEdit* c : d->findChildren<ContainerNumEdit*>()) {
        if (!c->isVisibleTo(d)) continue;
        const QString label = c->CTTitle->text().trimmed();
        SCOPED_TRACE(label.toStdString());
        ++fields;
        const std::vector<HelpField> said = FieldsNamed(help, label, langage);
        if (said.empty()) ADD_FAILURE() << "the help does not give this field's bounds";
        for (const HelpField& h : said) {
          EXPECT_EQ(h.min, c->EF->MinValue);
          EXPECT_EQ(h.max, c->EF->MaxValue);
          EXPECT_EQ(h.whole, c->EF->OnlyInteger);
        }
      }
    };
    MW* mw = MW::Get();
    LookAtDialog<ParamDlg>(mw->PBParams, look);
    EXPECT_EQ(fields, 9);
    LookAtDialog<ScanDlg>(mw->PBScanParams, look);
    EXPECT_EQ(fields, 10);
  }
}

// The menu commands the help names as "Menu > Item" are items of that menu with those
// captions, in the help's language.
TEST_F(Help, NamesMenuCommandsByTheirCaptions) {
  const QRegularExpression path(QStringLiteral("\\*\\*([^*\\n>]+) > ([^*\\n]+)\\*\\*"));
  auto caption = [](const platform::MenuItem* item) { return item->Text().remove(u'&'); };
  for (int32_t langage : {0, 1}) {
    SCOPED_TRACE(langage);
    SetLanguage(langage);
    const QString help = HelpSource(langage);
    ASSERT_FALSE(help.isEmpty());
    platform::MenuBar* bar = app->MenuBar();
    int named = 0;
    for (auto it = path.globalMatch(help); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      SCOPED_TRACE(m.captured(0).toStdString());
      ++named;
      const platform::MenuItem* menu = nullptr;
      for (int i = 0; i < bar->Count(); ++i)
        if (caption(bar->Item(i)) == m.captured(1)) menu = bar->Item(i);
      ASSERT_NE(menu, nullptr) << "no such menu";
      bool found = false;
      for (int i = 0; i < menu->Count(); ++i) found = found || caption(menu->Item(i)) == m.captured(2);
      EXPECT_TRUE(found) << "no such item in that menu";
    }
    // Printing, saving, the preferences, the help, the about box, the update check and
    // the Edit menu's two commands.
    EXPECT_GE(named, 9);
  }
}

}  // namespace
