/*
 * Reads the department, sector and section levels out of an eleven-character cost-centre code and
 * tests whether the row one level up exists. The code is padded before its groups are cut out, and
 * the lookup itself is left to the function the caller passes in.
 */
#include "lookup/custostree.h"

namespace fat::lookup {

QString CustoTree::padded(const QString &code)
{
    return code.left(Width).leftJustified(Width, u' ');
}

bool CustoTree::isBlank(const QString &code)
{
    const QString c = padded(code);
    return c.trimmed().isEmpty() || c == QString(Width, u'0');
}

CustoTree::Level CustoTree::level(const QString &code)
{
    // 00001002003 is a section and 00001002000 a sector. A bare 00001 is padded with blanks, which
    // differ from 000, so it counts as a section; the department is 00001000000.
    const QString c = padded(code);
    if (c.mid(8, 3) != u"000")
        return Level::Section;
    if (c.mid(5, 3) != u"000")
        return Level::Sector;
    return Level::Department;
}

QString CustoTree::parent(const QString &code)
{
    const QString c = padded(code);
    switch (level(c)) {
    case Level::Section:
        return c.left(8) + QStringLiteral("000");
    case Level::Sector:
        return c.left(5) + QStringLiteral("000000");
    case Level::Department:
        break;
    }
    return {};
}

CustoTree::Result CustoTree::check(const QString &code, const std::function<bool(const QString &)> &liveExists)
{
    const Level l = level(code);
    if (l == Level::Department)
        return Result::Ok;
    // One level is tested: section 00001002003 needs 00001002000, and department 00001000000 is
    // not looked up.
    const QString p = parent(code);
    // The all-zero code is no row, so a sector of department 00000 never has a parent.
    if (!isBlank(p) && liveExists(p))
        return Result::Ok;
    return l == Level::Section ? Result::MissingSector : Result::MissingDepartment;
}

QString CustoTree::text(Result result, const QString &prefix)
{
    switch (result) {
    case Result::MissingSector:
        return prefix + QStringLiteral(" - Não existe departamento e setor para esta seção");
    case Result::MissingDepartment:
        return prefix + QStringLiteral(" - Não existe departamento para este setor");
    case Result::Ok:
        break;
    }
    return {};
}

} // namespace fat::lookup
