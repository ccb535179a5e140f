#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// The layout of the state's fiscal file, record by record, as its manual tables it, and the
// check of a finished file against it. It shares nothing with the builders on purpose: a
// field a builder places wrong is caught here.
namespace fat::periodic::layout {

enum class Kind { N, X };
// What a date field must hold besides a valid date.
enum class DateRule { None, Valid, InPeriod };

struct Field
{
    int number;      // the field's number in the manual's table
    const char *name;
    int start;       // 1-based
    int width;
    Kind kind;
    DateRule date = DateRule::None;
};

// The fields of a record type, in order, covering positions 1 to 126; empty for a type the
// layout does not have. Record 90 lists its fixed head only: its totals follow in pairs.
const QList<Field> &fieldsOf(QByteArrayView type);

struct Fault
{
    int line = 0;     // 1-based; 0 for the file as a whole
    QString record;   // the line's record type as written
    QString field;    // the field's name, empty for the line as a whole
    QString text;
};

// Every fault of the file's bytes against the layout: line length and CR LF ends, N fields
// holding digits only, dates valid and inside the period of record 10, the order of the
// records, every 54 matching a 50 and having its 75, and the totals of record 90.
QList<Fault> check(const QByteArray &file);

// "Linha 3 (registro 54), campo Número: ..." for a message.
QString describe(const Fault &fault);

} // namespace fat::periodic::layout
