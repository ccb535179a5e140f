#pragma once

namespace fat::maintenance {

// Registers converte, programa1, zambreli, consul1, consul2, teste3 and teste.
void registerDataCareCommands();

} // namespace fat::maintenance
