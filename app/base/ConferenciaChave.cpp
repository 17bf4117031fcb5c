/*
 * Compares the keys of a picked document and of the current record by their digits, and gives the
 * refusal as a text or throws it.
 */
#include "app/base/ConferenciaChave.h"

#include "platform/rtl/TextUtil.h"

namespace {

std::string ChaveMostrada(const std::string& Chave) { return Chave.empty() ? "(em branco)" : Chave; }

}  // namespace

std::optional<std::string> DivergenciaChave(const std::string& ChaveXML, const std::string& ChaveRegistro,
                                            const std::string& Documento) {
    const std::string DigitosXML = SomenteDigitos(ChaveXML);
    const std::string DigitosRegistro = SomenteDigitos(ChaveRegistro);
    // Two empty keys would compare equal, so the record's key is tested first.
    if (!DigitosRegistro.empty() && DigitosXML == DigitosRegistro) return std::nullopt;
    return "O XML escolhido não é o do " + Documento +
           " atual. Nada foi enviado.\nChave do XML escolhido: " + ChaveMostrada(DigitosXML) + "\nChave do " +
           Documento + " atual: " + ChaveMostrada(DigitosRegistro);
}

void ConferirChave(const std::string& ChaveXML, const std::string& ChaveRegistro) {
    // The exception carries the keys reduced to their digits, not as they were written.
    if (auto Mensagem = DivergenciaChave(ChaveXML, ChaveRegistro))
        throw EChaveDivergente(*Mensagem, SomenteDigitos(ChaveXML), SomenteDigitos(ChaveRegistro));
}
