// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandline.h"

#include <QCommandLineParser>

#include "app/errorbox.h"
#include "base/commandline.h"
#include "zefirano/version.h"

namespace zefirano {

namespace {

namespace cli = zefirano::cli;

// Only %1 is replaced, by the application title, in parseCommandLine; the options listed here are
// registered there, so a change to one must be made in the other as well.
const char kHelp[] =
    "Usage: zefirano [OPTION]...\n"
    "Opens the English-Italian dictionary window \"%1\".\n"
    "\n"
    "  -d, --dictionary DIR  use the dictionary folder DIR (default: dizionari beside\n"
    "                          the program)\n"
    "      --lookup TEXT     look TEXT up in the window that is already open for this\n"
    "                          user on this display, or in a new window if none is\n"
    "      --selection       the same with the text selected in any application: the\n"
    "                          primary selection where the desktop has one, else the\n"
    "                          clipboard\n"
    "  -h, --help            show this help and exit\n"
    "  -v, --version         show the version and exit\n"
    "\n"
    "Qt's own options (-platform NAME, -style NAME, ...) are accepted as well.\n"
    "\n"
    "To look words up from any application, bind the command 'zefirano --selection'\n"
    "to a key in the desktop's keyboard settings (GNOME: Settings, Keyboard, Custom\n"
    "Shortcuts; KDE: System Settings, Shortcuts, Custom Shortcuts), select the words\n"
    "and press the key.\n"
    "\n"
    "Exit status: 0 on success, 1 when the open window cannot take the text, 64 on a\n"
    "usage error.\n";

// Qt's own options, which the application object reads: those that take a value, then flags.
const char* const kQtValueOptions[] = {"platform",      "platformpluginpath",
                                       "platformtheme", "plugin",
                                       "qmljsdebugger", "qwindowgeometry",
                                       "qwindowicon",   "qwindowtitle",
                                       "session",       "display",
                                       "geometry",      "name",
                                       "title",         "style",
                                       "stylesheet",    "visual"};
const char* const kQtFlags[] = {"reverse", "widgetcount", "nograb",
                                "dograb",  "sync",        "testability"};

// Builds a result that ends the program with cli::kUsageError; the message is put in the form of
// the launcher's other usage errors, and output stays empty.
CommandLine usageError(const QString& message) {
  CommandLine line;
  line.exitStatus = cli::kUsageError;
  line.errors = QString::fromStdString(
      cli::usageErrorText(cli::kLauncherProgram, message.toUtf8().toStdString()));
  return line;
}

// The argument as the user wrote it that gave the unknown option name: "--bogus", "-x".
QString spelling(const QStringList& arguments, const QString& name) {
  // Starts at 1 to skip the program; a "--" ends the options, so nothing after it is taken as the
  // unknown option's spelling.
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (argument == QLatin1String("--")) break;
    if (!argument.startsWith(QLatin1Char('-'))) continue;
    // "--bogus=1" is compared as "--bogus"; after the dashes are stripped, "-bogus" and "--bogus"
    // both match the name "bogus".
    const QString written = argument.section(QLatin1Char('='), 0, 0);
    QString bare = written;
    while (bare.startsWith(QLatin1Char('-'))) bare.remove(0, 1);
    if (bare == name) return written;
  }
  // Not found as written: one letter gets one dash and a longer name two, so "x" gives "-x" and
  // "bogus" gives "--bogus".
  return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

}  // namespace

CommandLine parseCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  // "-platform xcb" as Qt writes its options; -d stays the short form of --dictionary.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
  const QCommandLineOption dictionary({QStringLiteral("d"), QStringLiteral("dictionary")},
                                      QString(), QStringLiteral("DIR"));
  const QCommandLineOption lookUp(QStringLiteral("lookup"), QString(), QStringLiteral("TEXT"));
  const QCommandLineOption selection(QStringLiteral("selection"));
  parser.addOptions({help, version, dictionary, lookUp, selection});
  // Qt's options are registered only so that the parser does not reject them; their values are
  // never read here, and HiddenFromHelp keeps them out of any generated help.
  for (const char* name : kQtValueOptions) {
    QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("VALUE"));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }
  for (const char* name : kQtFlags) {
    QCommandLineOption option(QString::fromLatin1(name));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }

  if (!parser.parse(arguments)) {
    const QStringList unknown = parser.unknownOptionNames();
    // Only the first unknown option is reported, even when several are given.
    if (!unknown.isEmpty()) {
      return usageError(
          QStringLiteral("unknown option '%1'").arg(spelling(arguments, unknown.first())));
    }
    // Qt's "Missing value after '--lookup'." in the form of the other messages.
    QString message = parser.errorText();
    if (message.endsWith(QLatin1Char('.'))) message.chop(1);
    // Guarded because message[0] would be out of range on an empty text.
    if (!message.isEmpty()) message[0] = message[0].toLower();
    return usageError(message);
  }
  CommandLine line;
  // Help comes before version, and both before the checks below, so "zefirano -h extra" prints the
  // help rather than an unexpected-argument error.
  if (parser.isSet(help)) {
    line.exitStatus = 0;
    line.output = QString::fromUtf8(kHelp).arg(QString::fromUtf8(kApplicationTitle));
    return line;
  }
  if (parser.isSet(version)) {
    line.exitStatus = 0;
    line.output = QStringLiteral("zefirano " ZEFIRANO_VERSION "\n");
    return line;
  }
  if (!parser.positionalArguments().isEmpty()) {
    return usageError(
        QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
  }
  // An explicit empty value, as in -d "", is refused rather than taken for the folder beside the
  // program, which an empty field means.
  if (parser.isSet(dictionary)) {
    line.dictionary = parser.value(dictionary);
    if (line.dictionary.isEmpty())
      return usageError(QStringLiteral("the dictionary folder is empty"));
  }
  if (parser.isSet(lookUp) && parser.isSet(selection)) {
    return usageError(QStringLiteral("give --lookup or --selection, not both"));
  }
  if (parser.isSet(lookUp)) {
    QByteArray text = parser.value(lookUp).toUtf8();
    // The limit counts UTF-8 bytes, not characters: a two-byte letter such as "è" counts twice.
    if (static_cast<std::size_t>(text.size()) > kMaxRequestText) {
      return usageError(
          QStringLiteral("the text to look up is longer than %1 bytes").arg(kMaxRequestText));
    }
    line.request = Request{RequestKind::kLookUp, text.toStdString()};
  } else if (parser.isSet(selection)) {
    // The selection request carries no text: answerRequest has the window read the selection
    // itself.
    line.request = Request{RequestKind::kSelection, {}};
  }
  // With neither option, request stays empty and exitStatus unset, so the window just opens.
  return line;
}

}  // namespace zefirano
