// What a user sees of the three dialogs with numeric fields, in English and in French:
// every control lies fully inside its dialog, no two controls overlap, and no text is
// cut off by the control that shows it. Pictures of each dialog are also written when
// TARVELO_RENDER_DIR names a folder, for looking at them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "numfields/ParamDlg.h"
#include "numfields/PrefsDlg.h"
#include "phasespace/ScanDlg.h"
#include "state_wait.h"
#include "texts/AutoLangModule.h"
#include "texts/SabirBasic.h"
#include "texts/SabirTarvelo.h"

namespace {

struct Control {
  QWidget* w;
  QRect r;   // in the dialog's coordinates
  std::string name;
};

std::string NameOf(const QWidget* w) {
  std::string n = w->objectName().toStdString();
  if (const QWidget* p = w->parentWidget(); p && !p->isWindow()) n = p->objectName().toStdString() + "." + n;
  return n.empty() ? w->metaObject()->className() : n;
}

// The controls a user sees on the dialog: its own children, and the four parts of each
// labelled numeric control in place of the control itself. Group boxes are frames
// around other controls: they are checked for their own place and caption only.
std::vector<Control> VisibleControls(QWidget* dlg, std::vector<QGroupBox*>& groups) {
  std::vector<Control> out;
  for (QWidget* w : dlg->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (!w->isVisibleTo(dlg)) continue;
    if (auto* gb = qobject_cast<QGroupBox*>(w)) {
      groups.push_back(gb);
      continue;
    }
    if (auto* c = qobject_cast<ContainerNumEdit*>(w)) {
      for (QWidget* part : {static_cast<QWidget*>(c->CTTitle), static_cast<QWidget*>(c->EF),
                            static_cast<QWidget*>(c->UpDownArrows1), static_cast<QWidget*>(c->CTUnit)}) {
        if (!part->isVisibleTo(dlg) || part->width() == 0) continue;
        out.push_back({part, QRect(part->mapTo(dlg, QPoint(0, 0)), part->size()), NameOf(part)});
      }
      continue;
    }
    if (w->width() == 0 || w->height() == 0) continue;
    out.push_back({w, w->geometry(), NameOf(w)});
  }
  return out;
}

// Width a text needs in the control that shows it, beyond the text itself.
int TextRoom(const QWidget* w, const QString& text, int extra) {
  return QFontMetrics(w->font()).horizontalAdvance(text) + extra;
}

void CheckTextFits(const Control& c) {
  const QFontMetrics fm(c.w->font());
  if (auto* field = qobject_cast<EditNum*>(c.w)) {
    // The shown value and both bounds as the field writes them fit inside its frame.
    for (const QString& t : {field->text(), field->myFormat(field->MinValue), field->myFormat(field->MaxValue)})
      EXPECT_LE(TextRoom(field, t, 8), field->width()) << c.name << " cuts \"" << t.toStdString() << "\"";
    EXPECT_LE(fm.height(), field->height()) << c.name;
  } else if (auto* label = qobject_cast<QLabel*>(c.w)) {
    if (label->text().isEmpty()) return;
    EXPECT_LE(TextRoom(label, label->text(), 0), label->width())
        << c.name << " cuts \"" << label->text().toStdString() << "\"";
    EXPECT_LE(fm.height(), label->height()) << c.name;
  } else if (auto* button = qobject_cast<QPushButton*>(c.w)) {
    EXPECT_LE(TextRoom(button, button->text(), 6), button->width())
        << c.name << " cuts \"" << button->text().toStdString() << "\"";
    EXPECT_LE(fm.height(), button->height()) << c.name;
  } else if (auto* box = qobject_cast<QAbstractButton*>(c.w)) {
    // Check boxes and radio buttons: the mark, its spacing and the caption.
    EXPECT_LE(box->sizeHint().width(), box->width())
        << c.name << " cuts \"" << box->text().toStdString() << "\"";
  } else if (auto* combo = qobject_cast<QComboBox*>(c.w)) {
    for (int i = 0; i < combo->count(); ++i)
      EXPECT_LE(TextRoom(combo, combo->itemText(i), 24), combo->width())
          << c.name << " cuts \"" << combo->itemText(i).toStdString() << "\"";
  }
}

void CheckWhatTheUserSees(QWidget* dlg, const std::string& what) {
  SCOPED_TRACE(what);
  std::vector<QGroupBox*> groups;
  const std::vector<Control> controls = VisibleControls(dlg, groups);
  ASSERT_FALSE(controls.empty());
  const QRect inside(QPoint(0, 0), dlg->size());
  for (const Control& c : controls) {
    EXPECT_TRUE(inside.contains(c.r)) << c.name << " lies outside the dialog";
    CheckTextFits(c);
  }
  for (size_t i = 0; i < controls.size(); ++i)
    for (size_t j = i + 1; j < controls.size(); ++j)
      EXPECT_FALSE(controls[i].r.intersects(controls[j].r))
          << controls[i].name << " overlaps " << controls[j].name;
  for (QGroupBox* gb : groups) {
    EXPECT_TRUE(inside.contains(gb->geometry())) << NameOf(gb) << " lies outside the dialog";
    EXPECT_LE(TextRoom(gb, gb->title(), 16), gb->width()) << NameOf(gb) << " cuts its caption";
  }
}

// Shows the dialog and waits until it is on the screen, with the events its showing set
// off handled.
void ShowOnScreen(QWidget* dlg) {
  dlg->show();
  ASSERT_TRUE(WaitExposed(dlg));
  QCoreApplication::processEvents();
}

void SaveIfAsked(QWidget* dlg, const QString& name) {
  const QString dir = qEnvironmentVariable("TARVELO_RENDER_DIR");
  if (!dir.isEmpty()) dlg->grab().save(QDir(dir).filePath(name));
}

class Render : public ::testing::TestWithParam<int32_t> {
 protected:
  void SetUp() override {
    AutoLangModule::Automatic = false;
    SabirBasic::Langage = GetParam();
    SabirBasic::SetLangage();
  }
  void TearDown() override {
    SabirBasic::Langage = 0;
    SabirBasic::SetLangage();
  }
  QString Suffix() const { return QString::number(GetParam()); }
};

TEST_P(Render, ParametersDialog) {
  const int32_t lang = GetParam();
  ParamDlg* p = ParamDlg::Get();
  using SabirTarvelo::Caption;
  p->setWindowTitle(SabirTarvelo::CaptionText(Caption::ParamDlgTitle, lang));
  p->GBPhysic->setTitle(SabirTarvelo::CaptionText(Caption::GBPhysic, lang));
  p->GBNumeric->setTitle(SabirTarvelo::CaptionText(Caption::GBNumeric, lang));
  p->GBGraphic->setTitle(SabirTarvelo::CaptionText(Caption::GBGraphic, lang));
  p->PBOk->setText(SabirBasic::StrOk);
  p->PBCancel->setText(SabirBasic::StrCancel);
  p->Omega = 1.01; p->Epsilon = 0.1; p->NPas = 100; p->Position = 1; p->Vitesse = 0;
  p->TMax = 2000; p->VMax = 3.14159265; p->Vmin = -3.14159265; p->DotSize = 2;
  p->DotColor = QColor(255, 0, 0);
  // Both arrangements of the buttons: OK alone and centred, then OK and Cancel.
  p->PBCancel->setVisible(false);
  p->PBOk->move((p->width() - p->PBOk->width()) / 2, p->PBOk->y());
  ShowOnScreen(p);
  CheckWhatTheUserSees(p, "parameters, first showing");
  p->hide();
  p->PBCancel->setVisible(true);
  p->PBOk->move(20, p->PBOk->y());
  p->PBCancel->move(p->width() - p->PBCancel->width() - 20, p->PBCancel->y());
  ShowOnScreen(p);
  CheckWhatTheUserSees(p, "parameters");
  SaveIfAsked(p, QStringLiteral("paramdlg-%1.png").arg(Suffix()));
  p->hide();
}

TEST_P(Render, ScanDialog) {
  ScanDlg* d = ScanDlg::Get();
  SabirTarvelo::SetParamsLangage();
  d->NSamples = 51;
  d->PBCancel->setVisible(true);
  d->PBOk->move(20, d->PBOk->y());
  d->PBCancel->move(d->width() - d->PBCancel->width() - 20, d->PBCancel->y());
  ShowOnScreen(d);
  CheckWhatTheUserSees(d, "scan");
  SaveIfAsked(d, QStringLiteral("scandlg-%1.png").arg(Suffix()));
  d->hide();
}

TEST_P(Render, PreferencesDialog) {
  PrefsDlg* d = PrefsDlg::Get();
  // As the program shows it: without the screen calibration.
  for (QWidget* w : {static_cast<QWidget*>(d->GBScaling), static_cast<QWidget*>(d->NEditA),
                     static_cast<QWidget*>(d->RBInch), static_cast<QWidget*>(d->RBmm),
                     static_cast<QWidget*>(d->Line1)})
    w->setVisible(false);
  d->PBOk->setText(SabirBasic::StrOk);
  d->PBCancel->setText(SabirBasic::StrCancel);
  d->PBOk->move(d->PBOk->x(), 155);
  d->PBCancel->move(d->PBCancel->x(), 155);
  d->SetHeight(195);
  d->Longueur = 109; d->Unit = 0; d->Orientation = 1;
  ShowOnScreen(d);
  CheckWhatTheUserSees(d, "preferences");
  SaveIfAsked(d, QStringLiteral("prefsdlg-%1.png").arg(Suffix()));
  d->hide();
  // The whole form, the length field in both units.
  for (QWidget* w : {static_cast<QWidget*>(d->GBScaling), static_cast<QWidget*>(d->NEditA),
                     static_cast<QWidget*>(d->RBInch), static_cast<QWidget*>(d->RBmm),
                     static_cast<QWidget*>(d->Line1)})
    w->setVisible(true);
  d->SetHeight(282);
  d->PBOk->move(d->PBOk->x(), 242);
  d->PBCancel->move(d->PBCancel->x(), 242);
  for (int32_t unit : {0, 1}) {
    d->Unit = unit;
    ShowOnScreen(d);
    // The line is the measuring stroke across the group box: a drawing, not a control.
    d->Line1->setVisible(false);
    CheckWhatTheUserSees(d, "preferences with calibration, unit " + std::to_string(unit));
    d->Line1->setVisible(true);
    SaveIfAsked(d, QStringLiteral("prefsdlg-full-%1-%2.png").arg(Suffix()).arg(unit));
    d->hide();
  }
  delete d;
}

INSTANTIATE_TEST_SUITE_P(Languages, Render, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "English" : "French"; });

}  // namespace