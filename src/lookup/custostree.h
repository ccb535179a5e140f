#pragma once

#include <QString>
#include <functional>

namespace fat::lookup {

// The cost-centre code holds its own tree: characters 1-5 the department, 6-8 the sector,
// 9-11 the section. Untyped positions are blanks, not zeros.
class CustoTree
{
public:
    static constexpr int Width = 11;
    enum class Level { Department, Sector, Section };
    enum class Result { Ok, MissingSector, MissingDepartment };

    // The code as eleven characters (stored codes lose their trailing blanks).
    static QString padded(const QString &code);
    // Blank or eleven zeros: both count as no code.
    static bool isBlank(const QString &code);
    static Level level(const QString &code);
    // The row a sector or section hangs from; empty for a department.
    static QString parent(const QString &code);
    // Whether the code's parent is a live row; `liveExists` is asked with an 11-character code.
    static Result check(const QString &code, const std::function<bool(const QString &)> &liveExists);
    // The refusal: at the save of an inclusion "Código - ...", in the key box "<label> - ...".
    static QString text(Result result, const QString &prefix);
};

} // namespace fat::lookup
