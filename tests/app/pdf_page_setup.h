#pragma once
// A page setup that prints into a PDF file, with exact numbers: A4 (595 x 842 points)
// at 72 dots per inch, margins of 36 points left and right and 18 points top and
// bottom. Shared by the printing, start-up and end-to-end tests.
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QString>
#include <memory>

inline std::shared_ptr<QPrinter> MakePdfPageSetup(const QString& file) {
  auto p = std::make_shared<QPrinter>(QPrinter::HighResolution);
  p->setOutputFormat(QPrinter::PdfFormat);
  p->setOutputFileName(file);
  p->setResolution(72);
  p->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                               QMarginsF(36, 18, 36, 18), QPageLayout::Point));
  return p;
}
