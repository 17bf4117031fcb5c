/*
 * Checks the printed page of manifest events: titles, description, marks and the fitting of long
 * values. An event built by Evento goes to EventoPreparado, whose page is examined in memory for
 * texts, boxes and fonts, or to PdfEvento, whose file is then rendered. Both take the manifest as
 * an optional pointer, and a null one leaves out the document and issuer blocks. Page numbers
 * given to the helpers start at 1, while Paginas is indexed from 0.
 */
#include "fiscal/print/ROZuMDFeDAEventoRLRetrato.h"

#include <gtest/gtest.h>

#include "DACTeFixture.h"
#include "DAMDFeFixture.h"
#include "MDFeFixture.h"

namespace rozu_mdfe_daevento_rlretrato_test {
using namespace mdfe;
using namespace damdfe_teste;

using dacte_teste::Compacto;

class DAMDFeEvento : public DAMDFeTeste {
protected:
    const std::string chave = mdfe_teste::ChaveMDFeTeste;
};

// The protocol, date and place of the closing come from the event itself, so they print with a
// null manifest. The captions of the manifest and issuer blocks must be absent then, not merely
// left without values.
TEST_F(DAMDFeEvento, ClosingWithoutItsManifestShowsTitleEventAndDescriptionOnly) {
    const TInfEventoCollectionItem evento = Evento(teEncerramento, chave, taHomologacao);
    RenderizarPagina(PdfEvento(evento, nullptr, "encerramento"), 1, 96, "damdfe-evento-encerramento-homologacao");
    const std::vector<std::string> textos = Textos(EventoPreparado(evento, nullptr), 1);
    for (const char* esperado :
         {"ENCERRAMENTO", "Não possui valor fiscal, simples representação do Encerramento indicado abaixo.",
          "CONSULTE A AUTENTICIDADE DO ENCERRAMENTO NO SITE DA SEFAZ AUTORIZADORA.",
          "Protocolo do MDFe Encerrado: 931240000000123", "Data do Encerramento       : 10/03/2024",
          "Código da UF               : 35", "Código do Município        : 3550308", "DESCRIÇÃO",
          "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL", "135 - Evento registrado e vinculado a MDF-e"})
        EXPECT_TRUE(TemTexto(textos, esperado)) << esperado;
    for (const char* ausente : {"EMITENTE", "MANIFESTO ELETRÔNICO DE DOCUMENTOS FISCAIS- MDF-e"})
        EXPECT_FALSE(TemTexto(textos, ausente)) << ausente;
}

TEST_F(DAMDFeEvento, WithItsManifestShowsDocumentAndIssuer) {
    // Held in a variable because the page is prepared from its address.
    const TMDFe m = DocumentoDAMDFe();
    const std::vector<std::string> textos = Textos(EventoPreparado(Evento(teCancelamento, chave), &m), 1);
    for (const char* esperado :
         {"MANIFESTO ELETRÔNICO DE DOCUMENTOS FISCAIS- MDF-e", "EMITENTE", "000.000.123",
          "3124 0312 3456 7800 0195 5800 1000 0001 2318 7654 3214", "TRANSPORTES TESTE LTDA", "12.345.678/0001-95",
          "PRODUÇÃO", "CANCELAMENTO", "931240000000200 10/03/2024 09:00:05"})
        EXPECT_TRUE(TemTexto(textos, esperado)) << esperado;
}

TEST_F(DAMDFeEvento, HomologationMarkStaysClearOfTheDescriptionLines) {
    const TDocumentoPreparado documento = EventoPreparado(Evento(teCancelamento, chave, taHomologacao), nullptr);
    // Texts alone would not reveal an overlap, so the items are fetched with their boxes. The
    // count is asserted first because marca[0] is read below.
    const std::vector<TItemPreparado> marca = ItensComTexto(documento, 1, "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL");
    ASSERT_EQ(marca.size(), 1u);
    for (const char* linha : {"Protocolo do MDFe Cancelado: 931240000000123",
                              "Motivo do Cancelamento     : Viagem cancelada pelo contratante"}) {
        const std::vector<TItemPreparado> itens = ItensComTexto(documento, 1, linha);
        ASSERT_EQ(itens.size(), 1u) << linha;
        // Both description lines are compared with the mark, so the mark has to stay clear of the
        // second line as well as the first.
        EXPECT_FALSE(itens[0].Caixa.intersects(marca[0].Caixa)) << linha;
    }
}

// Each kind brings its own title and wording. teConfirmaServMDFe is expected under the correction
// letter's title and without a description block, which is why the table states whether
// "DESCRIÇÃO" appears.
TEST_F(DAMDFeEvento, TitlesAndDescriptionFollowTheKind) {
    const struct {
        TpcnTpEvento Tipo;
        std::vector<std::string> Linhas;
        bool Descricao;
    } casos[] = {
        {teInclusaoCondutor,
         {"INCLUSÃO DE CONDUTOR", "Dados do Motorista", "CPF : 98765432100", "Nome: MARIA DE SOUZA"},
         true},
        {teInclusaoDFe,
         {"INCLUSÃO DE DOCUMENTOS FISCAIS ELETRÔNICOS",
          "Não possui valor fiscal, simples representação da Inclusão de DF-e indicada abaixo.",
          "CONSULTE A AUTENTICIDADE DA INCLUSÃO DE DF-e NO SITE DA SEFAZ AUTORIZADORA.",
          "Chaves das NF-e - Local de Carregamento: BELO HORIZONTE",
          "31240312345678000195550010000000451000000450 - SAO PAULO"},
         true},
        {tePagamentoOperacao, {"PAGAMENTO DA OPERAÇÃO DE TRANSPORTE", "Protocolo do MDFe Pago: 931240000000123"}, true},
        {teConfirmaServMDFe,
         {"CARTA DE CORREÇÃO ELETRÔNICA", "Não possui valor fiscal, simples representação da CC-e indicada abaixo."},
         false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(static_cast<int>(caso.Tipo));
        const std::vector<std::string> textos = Textos(EventoPreparado(Evento(caso.Tipo, chave), nullptr), 1);
        for (const std::string& linha : caso.Linhas) EXPECT_TRUE(TemTexto(textos, linha)) << linha;
        // Compares both ways, so a description block that appears where none is expected fails
        // too.
        EXPECT_EQ(TemTexto(textos, "DESCRIÇÃO"), caso.Descricao);
    }
    RenderizarPagina(PdfEvento(Evento(teInclusaoDFe, chave), nullptr, "inclusao-dfe"), 1, 96,
                     "damdfe-evento-inclusao-dfe");
}

TEST_F(DAMDFeEvento, ValueTooWideForItsBoxShrinksThenIsCut) {
    TInfEventoCollectionItem evento = Evento(teEncerramento, chave);
    // 200 wide letters exceed the box even in a smaller font, so both remedies are needed: first
    // shrinking, then cutting.
    evento.RetInfEvento.xMotivo = std::string(200, 'M');
    const TDocumentoPreparado documento = EventoPreparado(evento, nullptr);
    bool achou = false;
    for (const TItemPreparado& item : documento.Paginas[0].Itens) {
        // The text is found by its beginning, since its end may have been cut off.
        if (item.Tipo != TTipoItem::Texto || item.Texto.rfind("135 - MMM", 0) != 0) continue;
        achou = true;
        // "135 - " and the 200 letters make 206 characters; fewer means the text was cut.
        EXPECT_LT(item.Texto.size(), 206u);
        // The box starts at 4 and is 406 wide, shifted by the 7 mm margin in pixels; the last 1
        // allows for rounding.
        EXPECT_LE(item.Caixa.right(), 4 + 406 + MilimetrosParaPixels(7) + 1);
        EXPECT_LT(item.Fonte.Tamanho(), 8);
    }
    // Fails when no text matched, in which case the limits above were never checked.
    EXPECT_TRUE(achou);
}

}  // namespace rozu_mdfe_daevento_rlretrato_test
