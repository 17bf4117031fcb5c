/*
 * Supports numbered lists in INI sections: one part limits a list's length to what its digits can
 * number, the other builds functions that choose the section to read.
 */
#include "platform/ini/IniListas.h"

namespace ini {

int MaximoItens(int Digitos) {
    // Three digits give 10 * 10 * 10 - 1 = 999, so a list of 1000 items is refused.
    int Maximo = 1;
    for (int i = 0; i < Digitos; ++i) Maximo *= 10;
    return Maximo - 1;
}

void ConferirTamanhoLista(const std::string& Prefixo, int Quantidade, int Digitos) {
    if (Quantidade <= MaximoItens(Digitos)) return;
    throw EListaIni("A lista " + Prefixo + " tem " + std::to_string(Quantidade) +
                    " itens; o formato INI comporta no máximo " + std::to_string(MaximoItens(Digitos)) + ".");
}

TSecaoLida SenaoSecao(const std::string& Prefixo) {
    // Prefixo is captured by copy because the function outlives this call.
    return [Prefixo](const TMemIniFile& Ini, const std::string& Secao, const std::string& Posicao, int Numero) {
        return Ini.SectionExists(Secao) ? Secao : SecaoNumerada(Prefixo + Posicao, Numero);
    };
}

TSecaoLida SenaoTresDigitos(const std::string& Prefixo, const std::string& ChaveParada) {
    return [Prefixo, ChaveParada](const TMemIniFile& Ini, const std::string& Secao, const std::string& Posicao,
                                  int Numero) {
        const auto Valor = LerMarcadorIni(Ini, Secao, ChaveParada);
        // An existing section whose marker is empty also falls back to the three-digit one.
        return Valor && !Valor->empty() ? Secao : SecaoNumerada(Prefixo + Posicao, Numero, 3);
    };
}

}  // namespace ini
