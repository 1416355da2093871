// Renders one help document of Tarvelo from its Markdown source into a PDF file.
// Usage: tarvelo_helpgen <source.md> <output.pdf>
// Run at build time; it needs no display (it picks the offscreen platform itself).
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <cstdio>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir runtime;
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid()) {
    QFile::setPermissions(runtime.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
  }
  QGuiApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: tarvelo_helpgen <source.md> <output.pdf>\n");
    return 2;
  }
  const QString source = QString::fromLocal8Bit(argv[1]);
  const QString output = QString::fromLocal8Bit(argv[2]);

  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "tarvelo_helpgen: cannot read %s\n", argv[1]);
    return 1;
  }
  const QString markdown = QString::fromUtf8(in.readAll());
  // The document's title is its first heading.
  const QRegularExpressionMatch heading = QRegularExpression("^#\\s+(.+)$", QRegularExpression::MultilineOption).match(markdown);
  const QString title = heading.hasMatch() ? heading.captured(1).trimmed() : QFileInfo(source).baseName();

  QTextDocument doc;
  QFont font(QStringLiteral("Liberation Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(11);
  doc.setDefaultFont(font);
  doc.setMarkdown(markdown);

  // Written beside the target and renamed into place only when complete.
  const QString partial = output + QStringLiteral(".part");
  {
    QPdfWriter writer(partial);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Tarvelo"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter));
    doc.print(&writer);
  }
  if (QFileInfo(partial).size() <= 0) {
    std::fprintf(stderr, "tarvelo_helpgen: nothing written to %s\n", argv[2]);
    QFile::remove(partial);
    return 1;
  }
  QFile::remove(output);
  if (!QFile::rename(partial, output)) {
    std::fprintf(stderr, "tarvelo_helpgen: cannot write %s\n", argv[2]);
    QFile::remove(partial);
    return 1;
  }
  return 0;
}
