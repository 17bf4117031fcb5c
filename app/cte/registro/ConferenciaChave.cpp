/*
 * Compares the access key of a chosen XML with the current CT-e's by their digits alone, and turns
 * a mismatch into the clerk's message, which ConferirChave throws as an exception.
 */
#include "app/cte/registro/ConferenciaChave.h"

#include "platform/rtl/TextUtil.h"

namespace {

std::string ChaveMostrada(const std::string& Chave) { return Chave.empty() ? "(em branco)" : Chave; }

}  // namespace

std::optional<std::string> DivergenciaChave(const std::string& ChaveXML, const std::string& ChaveRegistro) {
    const std::string DigitosXML = SomenteDigitos(ChaveXML);
    const std::string DigitosRegistro = SomenteDigitos(ChaveRegistro);
    // A record key without digits never matches, so two blank keys count as a divergence and not
    // as equal.
    if (!DigitosRegistro.empty() && DigitosXML == DigitosRegistro) return std::nullopt;
    return "O XML escolhido não é o do CT-e atual. Nada foi enviado.\n"
           "Chave do XML escolhido: " +
           ChaveMostrada(DigitosXML) + "\nChave do CT-e atual: " + ChaveMostrada(DigitosRegistro);
}

void ConferirChave(const std::string& ChaveXML, const std::string& ChaveRegistro) {
    if (auto Mensagem = DivergenciaChave(ChaveXML, ChaveRegistro))
        throw EChaveDivergente(*Mensagem, SomenteDigitos(ChaveXML), SomenteDigitos(ChaveRegistro));
}
