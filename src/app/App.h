#pragma once
// The single application object: the shared state of the whole program (simulation
// parameters, preferences, page setup and printer state, network texts) and the
// application's events and menu handlers.
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/FileRef.h"
#include "platform/Menu.h"

class QPrinter;
class QImage;
class QWidget;

class App : public QObject {
  Q_OBJECT
 public:
  // The global accessor. Makes the object through _NewAppInstance on first use.
  static App* Get();
  // Tests only: destroys the object so that the next Get() makes a fresh one.
  static void ResetForTests();

  // Events.
  void Event_Open();
  bool Event_CancelClose();   // true to cancel quitting

  // Menu handlers (registered by item name).
  bool _AidePreferences_Action();
  bool _AideApropos_Action();
  bool _FilePrtOptions_Action();
  bool _AideHelp_Action();
  bool _MenuShowHideTools_Action();
  bool _MenuParams_Action();
  bool _MenuPrint_Action();
  bool _MenuSavePict_Action();
  bool _MenuRedraw_Action();
  bool _MenuBackOriginal_Action();
  bool _MenuCheckUpdate_Action();
  bool _MenuSuppress_Action();

  // Methods of the application core.
  void ReadPreferences();
  bool WritePreferences();
  void PrinterSetUp();
  void DefaultPrinter();
  bool CheckFileError(const platform::FolderItem& f);
  void UpdateMenus() {}
  QString GetDateTimeStr(const QString& kind);
  void SetBgkPicture(const QImage*, QWidget*) {}
  void AskParams();
  void DoPrint();
  void AskScan();
  void DoSavePicture();
  void GetNetworkInterface();
  void DoHelp();
  void ReadThisFile(const platform::FolderItem& f);
  void Constructor() {}
  // The simulation parameters every start begins with (never read from the preferences).
  void SetSimulationDefaults();

  // Properties, in declaration order. A new object has every number 0, every
  // boolean false, every text empty and no object, except the construction values.
  QString PreferencesFileName;
  int32_t PrefVersion = 1;
  double Longueur = 0.0;
  double Scale = 0.0;
  double DefaultLength = 0.0;
  int32_t Unit = 0;
  QString IPAdress;
  QString MACAdress;
  QString SubnetMask;
  bool PrinterExist = false;
  std::shared_ptr<QPrinter> PtrSp;   // the page setup used for printing
  int32_t PageTop = 0;
  int32_t PageLeft = 0;
  int32_t PageHeight = 0;
  int32_t PageWidth = 0;
  int32_t PrintableHeightInPixels = 0;
  int32_t PrintableWidthInPixels = 0;
  int32_t Orientation = 0;
  int32_t VirtualPaperHeightInit_InPixels = 0;
  int32_t VirtualPaperWidthInit_InPixels = 0;
  QString PrefFile;
  bool SomeThingHasChanged = false;
  double HPixelsPerMM = 0.0;
  double VPixelsPerMM = 0.0;
  int32_t HorizontalResolution = 0;
  int32_t VerticalResolution = 0;
  platform::FolderItem PrefsFolder;
  double Omega = 0.0;
  double Epsilon = 0.0;
  double Pas = 0.0;
  double Position = 0.0;
  double Vitesse = 0.0;
  double TMax = 0.0;
  double XMax = 0.0;
  int32_t NPas = 0;
  double PositionMax = 0.0;
  double VitesseMax = 0.0;
  int32_t NSamples = 0;
  double PositionMin = 0.0;
  double VitesseMin = 0.0;
  QString CurrentPictureFileName;
  int32_t DotSize = 0;
  int32_t DotSizeOnTwo = 0;
  QColor DotColor = QColor(0, 0, 0);
  double VMax = 0.0;
  double VMin = 0.0;
  bool ParamsChanged = false;
  bool FirstLaunch = true;
  bool PremierLancement = true;
  // The folder of the last picture saved in this session, proposed by the next save.
  QString LastPictureFolder;

  // The values the preferences file carries, line 2 to line 13, together.
  struct PrefsValues {
    int32_t version = 0;
    double length = 0.0;
    int32_t unit = 0, langage = 0, orientation = 0;
    bool checkAtStart = false, automatic = false;
  };
  // The preferences as this copy holds them in memory now.
  PrefsValues PrefsInMemory() const;

  // Version numbers of the program.
  static int MajorVersion();
  static int MinorVersion();
  static int BugVersion();
  static int NonReleaseVersion();
  // The long version text ("1.0.0 (Build 1)") and the running executable.
  static QString LongVersion();
  static platform::FolderItem ExecutableFile();

  // The application's menu bar, installed when the object is made (and again should
  // the single bar have been made anew).
  platform::MenuBar* MenuBar();

 private:
  App();
  ~App() override;
  friend App* _NewAppInstance();
  static App* instance_;
  QPointer<platform::MenuBar> menuBar_;   // not owned: the single MainMenuBar
  // The preferences in memory as they stood when this copy last read the file soundly
  // or last wrote it: what differs from them now is this copy's own change, which the
  // next write puts on the file. Empty before either: the next write is a whole one.
  std::optional<PrefsValues> prefsOnFile_;
  // The user confirmed a language with OK in the Preferences dialog and no write has put
  // it on the file yet. The language and whether it follows the system are one choice:
  // such a choice goes on the file whole, even where it gives back what this copy held.
  bool langageChosen_ = false;
};

// Makes the single App: construction values, Constructor, the menu bar, registration.
App* _NewAppInstance();
