/*
 * Picks which of a row's alternative key names to read, trying them in their listed order.
 */
#include "platform/ini/IniCampos.h"

namespace ini {

std::string ChaveLida(const TMemIniFile& Ini, const std::string& Secao, const TChave& Chave) {
    for (const auto& Nome : Chave.Leitura)
        if (Ini.ValueExists(Secao, Nome)) return Nome;
    // Leitura must hold at least one name, since front() on an empty vector is undefined.
    return Chave.Leitura.front();
}

std::string ChaveInteiraLida(const TMemIniFile& Ini, const std::string& Secao, const TChave& Chave) {
    for (const auto& Nome : Chave.Leitura)
        if (InteiroEscritoIni(Ini, Secao, Nome)) return Nome;
    return Chave.Leitura.front();
}

}  // namespace ini
