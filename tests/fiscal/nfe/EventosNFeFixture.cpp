/*
 * Drives the NF-e component against a fake authority and reads back what that authority received.
 * NotaAutorizadaSemProtocolo sends a note and reloads it from its signed text, NovoEvento queues
 * events on a key, and the remaining functions pick SOAP actions and evento elements out of the
 * recorded requests. The send itself leaves a request behind, so a test that wants only later
 * actions passes AcoesDesde the count taken after it.
 */
#include "EventosNFeFixture.h"

#include <gtest/gtest.h>

#include "fiscal/xml/XmlTags.h"

namespace nfe_teste {
using namespace nfe;

ServicosHttps::ServicosHttps() {
    Teste.Conectar(Autoridade);
    Teste.Config().Geral().Salvar = true;
    Teste.Config().Arquivos().Salvar = true;
}

NotaFiscal& ServicosHttps::NotaAutorizadaSemProtocolo(int nNF, int cUF) {
    NotaFiscal& nota = Teste.NovaNota(nNF);
    nota.NFe.Ide.cUF = cUF;
    // These checks are the non-fatal kind because gtest's ASSERT macros need a function that
    // returns void.
    EXPECT_TRUE(Teste.Componente.Enviar(int64_t{nNF}, false, true));
    EXPECT_TRUE(nota.Confirmada());
    // The text is copied out before Clear empties the list that holds the note; nota must not be
    // used after that.
    const std::string assinado = ElementoComNamespace(nota.XMLAssinado(), "NFe");
    TNotasFiscais& lista = Teste.Componente.NotasFiscais();
    lista.Clear();
    EXPECT_TRUE(lista.LoadFromString(assinado));
    return lista.Items(0);
}

std::vector<std::string> ServicosHttps::AcoesDesde(size_t Primeiro) const {
    std::vector<std::string> acoes;
    const auto pedidos = Autoridade.Requisicoes();
    for (size_t i = Primeiro; i < pedidos.size(); ++i) {
        std::string acao = pedidos[i].Cabecalho("SOAPAction");
        // Only the closing quote needs removing, as an opening one lies before the last slash. A
        // quoted action ending in /NFeRecepcaoEvento4/nfeRecepcaoEvento gives nfeRecepcaoEvento.
        // Without a slash, npos + 1 wraps to 0 and the whole text is kept.
        if (!acao.empty() && acao.back() == '"') acao.pop_back();
        acoes.push_back(acao.substr(acao.rfind('/') + 1));
    }
    return acoes;
}

std::string ServicosHttps::UltimaAcao() const {
    // At least one request must have been received, since back() needs a non-empty list.
    std::string acao = Autoridade.Requisicoes().back().Cabecalho("SOAPAction");
    if (acao.size() >= 2 && acao.front() == '"') acao = acao.substr(1, acao.size() - 2);
    return acao;
}

std::vector<std::string> EventosDoLote(const std::string& Lote) {
    std::vector<std::string> eventos;
    size_t inicio = Lote.find("<evento ");
    while (inicio != std::string::npos) {
        // Nine is the length of the closing tag, so the slice includes it and the next search
        // starts right after it.
        const size_t fim = Lote.find("</evento>", inicio) + 9;
        eventos.push_back(Lote.substr(inicio, fim - inicio));
        inicio = Lote.find("<evento ", fim);
    }
    return eventos;
}

TInfEvento& NovoEvento(TROZuNFe& Componente, TpcnTpEvento Tipo, const std::string& Chave, int nSeqEvento) {
    // The event joins those already queued, and the reference lets the caller fill in the details
    // of its kind.
    TInfEvento& evento = Componente.EventoNFe().Evento.New().InfEvento;
    evento.tpEvento = Tipo;
    evento.chNFe = Chave;
    evento.CNPJ = CNPJCertificado;
    evento.nSeqEvento = nSeqEvento;
    evento.dhEvento = EncodeDateTime(2024, 3, 9, 10, 0, 0, 0);
    return evento;
}

}  // namespace nfe_teste
