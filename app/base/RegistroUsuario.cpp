/*
 * Reads and writes single values of the INI file through a temporary object built on each call, so
 * nothing is held here from one call to the next.
 */
#include "app/base/RegistroUsuario.h"

#include "platform/ini/IniFiles.h"
#include "platform/rtl/Pastas.h"

std::string CaminhoRegistroUsuario() { return PastaInstalacao() + "/registro.ini"; }

std::string LerRegistro(const std::string& Chave, const std::string& Valor) {
    return TMemIniFile(CaminhoRegistroUsuario()).ReadString(Chave, Valor, "");
}

void GravarRegistro(const std::string& Chave, const std::string& Valor, const std::string& Texto) {
    TIniFile(CaminhoRegistroUsuario()).WriteString(Chave, Valor, Texto);
}
