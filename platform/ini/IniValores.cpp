#include "platform/ini/IniValores.h"

#include <cstdlib>

#include "platform/ini/IniFiles.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/TextUtil.h"

std::string SecaoNumerada(const std::string& Prefixo, int Numero, int Digitos) {
    return Prefixo + PadLeft(std::to_string(Numero), static_cast<size_t>(Digitos));
}

std::optional<std::string> LerMarcadorIni(const TMemIniFile& Ini, const std::string& Secao, const std::string& Chave) {
    const std::string Valor = Ini.ReadString(Secao, Chave, "FIM");
    if (Valor == "FIM") return std::nullopt;
    return Valor;
}

double LerDecimalIni(const TMemIniFile& Ini, const std::string& Secao, const std::string& Chave, double Padrao) {
    return TextoParaDecimalDef(Ini.ReadString(Secao, Chave, ""), Padrao);
}

TDateTime LerDataHoraIni(const TMemIniFile& Ini, const std::string& Secao, const std::string& Chave) {
    return TextoParaDataHora(Ini.ReadString(Secao, Chave, "0"), ConfiguracaoFormato().DataCurta);
}

std::string DecimalIni(double Valor) { return DecimalParaTextoSistema(ArredondarDecimal(Valor, 4)); }

std::string RealIni(double Valor) { return DecimalParaTextoSistema(Valor); }

std::string DataIni(TDateTime Valor) { return DataCurtaSistema(DateOf(Valor)); }

std::string DataHoraIni(TDateTime Valor) { return DataHoraParaTextoSistema(Valor); }

int64_t LerInt64Ini(const TMemIniFile& Ini, const std::string& Secao, const std::string& Chave) {
    const std::string Texto = Trim(Ini.ReadString(Secao, Chave, ""));
    char* Fim = nullptr;
    const long long Valor = std::strtoll(Texto.c_str(), &Fim, 10);
    return Texto.empty() || *Fim != '\0' ? 0 : Valor;
}
