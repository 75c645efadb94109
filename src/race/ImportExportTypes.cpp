/*
 * Turns the import and export options into tagged lines of text and puts values read from such
 * lines back into the options. Two static tables tie each tag to a member of ImportType or
 * ExportType, and the same tables drive both directions, so an option added to a table is written
 * and read without further code. The four public functions pick the table; the templates
 * OptionLines and ReadOption do the work for either type.
 */
#include "race/ImportExportTypes.h"

#include "platform/DebugLog.h"
#include "race/Lib.h"

#include <QList>

#include <limits>

namespace {

// One option as the files store it.
template <typename T> struct OptionElement {
    // A row sets one of the three member pointers, and that choice decides how the value is
    // written and read. A row with neither Number nor Flag is taken as a list, so List must then
    // be set.
    QStringView Tag;
    qint32 T::*Number = nullptr;
    bool T::*Flag = nullptr;
    QStringList T::*List = nullptr;
    bool InDefaults = true; // also stored in "Defaults.xml"
};

// The order of the rows is the order of the lines in the files.
const QList<OptionElement<ImportType>>& ImportElements() {
    static const QList<OptionElement<ImportType>> elements{
        {.Tag = u"Delimiter", .Number = &ImportType::Delimiter},
        {.Tag = u"LinesToIgnore", .Number = &ImportType::LinesToIgnore},
        {.Tag = u"Overwrite", .Number = &ImportType::Overwrite},
        {.Tag = u"ColumnUse", .List = &ImportType::ColumnUse},
    };
    return elements;
}

const QList<OptionElement<ExportType>>& ExportElements() {
    static const QList<OptionElement<ExportType>> elements{
        {.Tag = u"Delimiter", .Number = &ExportType::Delimiter},
        // The time format lasts for the program run only.
        {.Tag = u"TimesFormat", .Number = &ExportType::TimesFormat, .InDefaults = false},
        {.Tag = u"Quoted", .Flag = &ExportType::QuotedTextFields},
        {.Tag = u"Header", .Flag = &ExportType::IncludeHeaderLine},
        {.Tag = u"ExportColumn", .List = &ExportType::ExportColumn},
    };
    return elements;
}

bool InFile(bool inDefaults, OptionsFile file) {
    return file == OptionsFile::Settings || inDefaults;
}

QString Line(const QString& indent, QStringView tag, const QString& value) {
    QString line = indent;
    line.append(u'<').append(tag).append(u'>').append(value).append(u"</").append(tag).append(u'>');
    return line;
}

template <typename T>
QStringList OptionLines(const T& options, const QList<OptionElement<T>>& elements, OptionsFile file,
                        const QString& indent) {
    // A list gives one line per item, so an empty list leaves no trace in the file.
    QStringList lines;
    for (const OptionElement<T>& e : elements) {
        if (!InFile(e.InDefaults, file))
            continue;
        if (e.Number)
            lines << Line(indent, e.Tag, QString::number(options.*e.Number));
        else if (e.Flag)
            lines << Line(indent, e.Tag, BoolToTF(options.*e.Flag));
        else
            for (const QString& item : options.*e.List)
                lines << Line(indent, e.Tag, item);
    }
    return lines;
}

template <typename T>
bool ReadOption(T& options, const QList<OptionElement<T>>& elements, OptionsFile file, QStringView tag,
                const QString& value, qint64 number) {
    for (const OptionElement<T>& e : elements) {
        if (e.Tag != tag || !InFile(e.InDefaults, file))
            continue;
        if (e.Number) {
            // The number arrives with 64 bits. One outside the 32-bit range leaves the option at
            // its earlier value, but the tag still counts as known and the result is true.
            if (number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<qint32>::max())
                WriteDebugLog(QStringLiteral("XMLFiles"), __LINE__,
                              QStringLiteral("Defaults.xml: ") + tag.toString() + " " + QString::number(number) +
                                  " does not fit");
            else
                options.*e.Number = qint32(number);
        } else if (e.Flag) {
            // Any text but a capital "T" reads as false, in step with what BoolToTF writes.
            options.*e.Flag = value == u"T";
        } else {
            (options.*e.List).append(TrimText(value));
        }
        return true;
    }
    return false;
}

} // namespace

QStringList ImportOptionLines(const ImportType& options, OptionsFile file, const QString& indent) {
    return OptionLines(options, ImportElements(), file, indent);
}

QStringList ExportOptionLines(const ExportType& options, OptionsFile file, const QString& indent) {
    return OptionLines(options, ExportElements(), file, indent);
}

bool ReadImportOption(ImportType& options, OptionsFile file, QStringView tag, const QString& value, qint64 number) {
    return ReadOption(options, ImportElements(), file, tag, value, number);
}

bool ReadExportOption(ExportType& options, OptionsFile file, QStringView tag, const QString& value, qint64 number) {
    return ReadOption(options, ExportElements(), file, tag, value, number);
}
