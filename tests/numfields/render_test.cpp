// Pictures of the two dialogs in English and French, for looking at them: written only
// when TARVELO_RENDER_DIR names a folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

#include "numfields/ParamDlg.h"
#include "numfields/PrefsDlg.h"
#include "texts/AutoLangModule.h"
#include "texts/SabirBasic.h"
#include "texts/SabirTarvelo.h"

namespace {

TEST(Render, DialogsInBothLanguages) {
  const QString dir = qEnvironmentVariable("TARVELO_RENDER_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "TARVELO_RENDER_DIR not set";
  for (int32_t lang : {0, 1}) {
    AutoLangModule::Automatic = false;
    SabirBasic::Langage = lang;
    SabirBasic::SetLangage();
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
    p->PBOk->move(20, p->PBOk->y());
    p->PBCancel->move(p->width() - p->PBCancel->width() - 20, p->PBCancel->y());
    p->show();
    QTest::qWait(20);
    p->grab().save(QDir(dir).filePath(QStringLiteral("paramdlg-%1.png").arg(lang)));
    p->hide();

    PrefsDlg* d = PrefsDlg::Get();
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
    d->show();
    QTest::qWait(20);
    d->grab().save(QDir(dir).filePath(QStringLiteral("prefsdlg-%1.png").arg(lang)));
    d->hide();
    // The whole form, calibration included.
    for (QWidget* w : {static_cast<QWidget*>(d->GBScaling), static_cast<QWidget*>(d->NEditA),
                       static_cast<QWidget*>(d->RBInch), static_cast<QWidget*>(d->RBmm),
                       static_cast<QWidget*>(d->Line1), static_cast<QWidget*>(d->STOrientation),
                       static_cast<QWidget*>(d->CBPortrait), static_cast<QWidget*>(d->CBLandscape)})
      w->setVisible(true);
    d->SetHeight(282);
    d->PBOk->move(d->PBOk->x(), 242);
    d->PBCancel->move(d->PBCancel->x(), 242);
    d->show();
    for (QWidget* w : {static_cast<QWidget*>(d->STOrientation), static_cast<QWidget*>(d->CBPortrait),
                       static_cast<QWidget*>(d->CBLandscape)})
      w->setVisible(true);
    QTest::qWait(20);
    d->grab().save(QDir(dir).filePath(QStringLiteral("prefsdlg-full-%1.png").arg(lang)));
    d->hide();
    delete d;
  }
  SabirBasic::Langage = 0;
  SabirBasic::SetLangage();
}

}  // namespace
