/*
 * Builds the Id of an event request and writes its author as CNPJ or CPF.
 */
#include "fiscal/xml/EventoLayout.h"

#include "fiscal/xml/CNPJAlfanumerico.h"
#include "fiscal/xml/ROZuCalcDigito.h"
#include "platform/rtl/TextUtil.h"

// Only a one-character sequence is padded: 1 becomes "01", while 12 and 123 stay as they are.
std::string IdDoEvento(const std::string& TipoEvento, const std::string& Chave, int32_t nSeqEvento) {
    std::string Sequencia = std::to_string(nSeqEvento);
    if (Sequencia.size() < 2) Sequencia = PadLeft(Sequencia, 2);
    return "ID" + TipoEvento + CaracteresDaChave(Chave) + Sequencia;
}

// A CNPJ with letters is tried first, because SomenteDigitos would drop its letters and leave a
// wrong length. The element is written before its check digits are tested, so a failing number
// still reaches the XML along with its alert.
void wAutorEvento(TGerador& Gerador, const TCampoLayout& CNPJ, const TCampoLayout& CPF, const std::string& Documento,
                  bool AdmiteCNPJAlfanumerico) {
    if (wCampoCNPJComLetras(Gerador, CNPJ.ID, CNPJ.TAG, Documento, CNPJ.ocorrencias, CNPJ.Descricao,
                            AdmiteCNPJAlfanumerico))
        return;
    const std::string Digitos = SomenteDigitos(Documento);
    if (Digitos.size() == 14) {
        Gerador.wCampo(CNPJ, Digitos);
        if (!CNPJValido(Digitos)) Gerador.wAlerta("HP10", "CNPJ", "CNPJ(MF)", "Conteúdo inválido");
    } else if (Digitos.size() == 11) {
        Gerador.wCampo(CPF, Digitos);
        if (!CPFValido(Digitos)) Gerador.wAlerta("HP11", "CPF", "CPF", "Conteúdo inválido");
    }
}
