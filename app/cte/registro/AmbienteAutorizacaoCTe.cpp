/*
 * Asks the authority about one key in production and then in homologation, to find the environment
 * whose answer gives the authorization a record holds, and words the message for when neither
 * does. The vector of answers is what links the steps: the queries fill it, the lookup picks the
 * entry marked DoRegistro, and the text repeats what each service said. The queries run on the
 * caller's component and change its document list and last answer, so they cannot be mixed with
 * other work on it.
 */
#include "app/cte/registro/AmbienteAutorizacaoCTe.h"

#include <exception>

#include "app/base/ServicoChaveCTe.h"
#include "app/dados/ChaveAcesso.h"
#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/cte/ROZuCTeWebServices_consulta.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

// The query of Chave in Ambiente, its answer read against the record's Protocolo.
TConsultaDoAmbiente ConsultarNoAmbiente(cte::TROZuCTe& CTe, const std::string& Chave, const std::string& Protocolo,
                                        TpcnTipoAmbiente Ambiente) {
    CTe.Conhecimentos().Clear();
    TRotaPelaChave rota(CTe, Chave, Ambiente);
    const cte::TCTeConsulta& consulta = CTe.WebServices().Consulta();
    TConsultaDoAmbiente c{Ambiente};
    try {
        const auto perguntar = [&] {
            // A false return alone is no failure: with a status such as 217 the authority did
            // answer, and that answer is read below. Only false with status 0 counts as no answer.
            if (!CTe.Consultar(Chave) && consulta.cStat() == 0)
                throw EROZuException(consulta.Msg.empty() ? "a consulta não foi respondida" : consulta.Msg);
        };
        perguntar();
        // The second query overwrites the first answer, since consulta is a reference into the
        // component; what is read below is the last service's.
        if (rota.TrocarSeEncerrada(consulta.cStat())) perguntar();
        c.Resposta = "respondeu " + std::to_string(consulta.cStat()) + " - " + consulta.XMotivo();
        // An empty Protocolo is ruled out first, or it would equal the empty protocol of an answer
        // that gives none.
        c.DoRegistro = !Protocolo.empty() && ChaveLida(consulta.protCTe().nProt) == Protocolo &&
                       cte::TROZuCTe::cStatConfirmado(consulta.protCTe().cStat);
    } catch (const EAbort&) {
        // An abort ends the whole search instead of being told as a service that did not answer.
        throw;
    } catch (const std::exception& e) {
        c.Resposta = std::string("não respondeu (") + e.what() + ")";
    }
    // Read after the queries, because the route may have changed service between them.
    c.Servico = ServicoNoAmbiente(rota.Servico(), Ambiente);
    CTe.Conhecimentos().Clear();
    return c;
}

}  // namespace

std::vector<TConsultaDoAmbiente> ConsultarAmbientesDaChave(cte::TROZuCTe& CTe, const std::string& Chave,
                                                           const std::string& Protocolo) {
    std::vector<TConsultaDoAmbiente> consultas;
    for (const TpcnTipoAmbiente ambiente : {taProducao, taHomologacao}) {
        consultas.push_back(ConsultarNoAmbiente(CTe, Chave, Protocolo, ambiente));
        if (consultas.back().DoRegistro) break;
    }
    return consultas;
}

std::optional<TpcnTipoAmbiente> AmbienteDaConsulta(const std::vector<TConsultaDoAmbiente>& Consultas) {
    for (const TConsultaDoAmbiente& c : Consultas)
        if (c.DoRegistro) return c.Ambiente;
    return std::nullopt;
}

std::string TextoSemAmbiente(const std::string& Numero, const std::string& Chave, const std::string& Protocolo,
                             const std::string& PastaCTe, const std::vector<TConsultaDoAmbiente>& Consultas) {
    std::string pasta = PastaCTe;
    // The size test keeps a lone "/" whole; "/cte/" becomes "/cte".
    if (pasta.size() > 1 && pasta.back() == '/') pasta.pop_back();
    std::string respostas;
    for (size_t i = 0; i < Consultas.size(); ++i)
        respostas += (i == 0 ? "" : "; ") + Consultas[i].Servico + ", " + Consultas[i].Resposta;
    return "Não se sabe em que ambiente o CT-e " + Numero +
           " foi autorizado, e nada foi enviado: o registro não guarda "
           "o ambiente da autorização, esta estação não guarda o arquivo " +
           Chave + "-cte.xml na pasta " + pasta + ", e a consulta da chave não deu a autorização de protocolo " +
           Protocolo + " (" + respostas + "). Clique em CANCELAR CTE de novo e escolha o arquivo " + Chave +
           "-cte.xml, que diz o ambiente (traga-o da estação que emitiu o CT-e, se não estiver nesta).";
}
