/*
 * Reads the text of an integrator reply with a fresh TLeitor in each function, so no search state
 * is shared between calls. The raw bytes go through TextoRespostaIntegrador first, since the other
 * functions take text. The session number, the head and the content can then be read in any order.
 */
#include "fiscal/nfe/integrador/ROZuIntegradorResposta.h"

#include "fiscal/dfe/MensagensDFe.h"
#include "fiscal/xml/pcnLeitor.h"
#include "platform/rtl/CodePage.h"

namespace nfe {

void TIntegradorResposta::Clear() {
    Identificador = 0;
    Codigo.clear();
    Valor.clear();
}

void TIntegradorResposta::LerResposta(const std::string& Texto) {
    Clear();
    TLeitor leitor;
    leitor.Arquivo = Texto;
    leitor.Grupo = Texto;
    if (leitor.rExtrai(1, "Integrador").empty()) return;
    if (!leitor.rExtrai(2, "Identificador").empty()) Identificador = LerInteiro(leitor, "Valor");
    // Puts the search back on the whole Integrador group after the Identificador lookup, because
    // both inner groups carry a Valor.
    leitor.Grupo = leitor.Nivel[1];
    if (!leitor.rExtrai(2, "IntegradorResposta").empty()) {
        Codigo = LerTexto(leitor, "Codigo");
        Valor = LerTexto(leitor, "Valor");
    }
}

std::string TextoRespostaIntegrador(const std::string& Bytes) {
    return Utf8Valido(Bytes) ? Bytes : AnsiParaUtf8(Bytes);
}

int SessaoRespostaIntegrador(const std::string& Texto) {
    TLeitor leitor;
    leitor.Arquivo = Texto;
    leitor.Grupo = Texto;
    // Unlike LerResposta, this does not require an enclosing Integrador group.
    if (leitor.rExtrai(1, "Identificador").empty()) return -1;
    return LerInteiro(leitor, "Valor");
}

std::string ConteudoRespostaIntegrador(const std::string& Texto, std::string& Erro) {
    TLeitor leitor;
    leitor.Arquivo = Texto;
    leitor.Grupo = Texto;
    std::string conteudo;
    // Resposta is tried only when there is no retorno group; a retorno with empty text does not
    // fall through to it.
    if (!leitor.rExtrai(1, "retorno").empty())
        conteudo = LerTexto(leitor, "retorno");
    else if (!leitor.rExtrai(1, "Resposta").empty())
        conteudo = LerTexto(leitor, "Resposta");
    Erro = leitor.rExtrai(1, "Erro");
    if (conteudo.empty() && Erro.empty()) conteudo = Texto;
    return conteudo;
}

}  // namespace nfe
