#include "testsupport.h"

namespace fattest {

QString fixtureDir()
{
#ifdef FAT_TEST_DIR
    return QStringLiteral(FAT_TEST_DIR);
#else
    return QString();
#endif
}

} // namespace fattest
