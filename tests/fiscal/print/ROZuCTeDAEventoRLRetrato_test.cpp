// The A4 event document, read back from the written PDF and from its prepared page.

#include "fiscal/print/ROZuCTeDAEventoRLRetrato.h"
#include "TextoTeste.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "DACTeFixture.h"
#include "DAEventoFixture.h"
#include "EventoFixture.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/report/Medidas.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

namespace rozu_cte_daevento_rlretrato_test {
using namespace cte;
using namespace dacte_teste;
using namespace evento_teste;

namespace {

// The words of page 1 drawn between the heights Abaixo and Acima and starting between Esquerda and Direita
// (points), gathered into lines from top to bottom.
std::vector<std::string> LinhasDaColuna(const std::vector<TPalavraPdf>& Palavras, double Abaixo, double Acima,
                                        double Esquerda, double Direita) {
    // The ordered map returns the lines from top to bottom whatever order they were met in.
    // Rounding puts words with slightly different tops on one line: 99.6 and 100.4 both give 100.
    std::map<int, std::string> linhas;  // by the line's top, rounded
    for (const TPalavraPdf& p : Palavras) {
        // A word must lie wholly between the two heights, but across the page only its left edge
        // counts. The range includes Esquerda and excludes Direita, so neighbouring columns that
        // share a bound never both take the same word, and a word reaching into the next column
        // stays with the one it starts in.
        if (p.Pagina != 1 || p.yMin < Abaixo || p.yMax > Acima || p.xMin < Esquerda || p.xMin >= Direita) continue;
        std::string& linha = linhas[static_cast<int>(p.yMin + 0.5)];
        // Words are appended in the order of Palavras, so a line reads correctly only if the list
        // gives its words from left to right.
        linha += (linha.empty() ? "" : " ") + p.Texto;
    }
    std::vector<std::string> resultado;
    for (const auto& [topo, linha] : linhas) resultado.push_back(linha);
    return resultado;
}

}  // namespace

// Adds to the print fixture one CT-e and its key in bare digits. Tests build their events from
// this key, so the event and the CT-e printed with it name the same document.
class DAEvento : public DACTeTeste {
protected:
    void SetUp() override {
        DACTeTeste::SetUp();
        cte = DocumentoDACTe();
        // Only the digits of Id are kept, because the barcode reading is compared with this string
        // and the grouped form on the page is derived from it.
        chave = SomenteDigitos(cte.infCTe.Id);
    }
    // Writes the event (with the fixture's CT-e when ComCTe) to <folder>/<Nome>.pdf.
    std::string PdfEvento(const TInfEventoCollectionItem& Evento, const std::string& Nome, bool ComCTe = true) {
        // Nome alone decides the path, so two events written under one name in the same folder
        // would share a file. Tests that write several PDFs give each its own name.
        const std::string arquivo = pasta + "/" + Nome + ".pdf";
        TfrmCTeDAEventoRLRetrato::SalvarPDF(dacte, Evento, ComCTe ? &cte : nullptr, arquivo);
        return arquivo;
    }

    TCTe cte;
    std::string chave;
};

// Runs every kind through the same page checks. The blocks are located from top to bottom, each
// search starting under the block found before, so the test proves their order as well as their
// captions.
TEST_F(DAEvento, EachKindHasItsTitlesAndBlocks) {
    const struct {
        TpcnTpEvento Tipo;
        TpcnTipoAmbiente Ambiente;
        const char* Cabecalho;
        const char* Evento;
        const char* Descricao;  // null: no description block
    } casos[] = {
        {teCCe, taProducao, "CARTA DE CORREÇÃO ELETRÔNICA", "CARTA DE CORREÇÃO ELETRÔNICA", "CONDIÇÕES DE USO"},
        {teCancelamento, taProducao, "CANCELAMENTO", "CANCELAMENTO", "DESCRIÇÃO"},
        {teEPEC, taProducao, "EVENTO PRÉVIO DE EMISSÃO EM CONTINGÊNCIA - EPEC",
         "EVENTO PRÉVIO DE EMISSÃO EM CONTINGÊNCIA", "DESCRIÇÃO"},
        {teMultiModal, taProducao, "REGISTROS DO MULTIMODAL", "REGISTROS DO MULTIMODAL", "DESCRIÇÃO"},
        {tePrestDesacordo, taProducao, "PRESTAÇÃO DE SERVIÇO EM DESACORDO", "PRESTAÇÃO DE SERVIÇO EM DESACORDO",
         "JUSTIFICATIVA"},
        {teGTV, taProducao, "INFORMAÇÕES DA GTV", "INFORMAÇÕES DA GTV", "INFORMAÇÕES DO GTV"},
        {teComprEntrega, taProducao, "COMPROVANTE DE ENTREGA", "COMPROVANTE DE ENTREGA", "DESCRIÇÃO"},
        {teCancComprEntrega, taProducao, "CANCELAMENTO DO COMPROVANTE DE ENTREGA",
         "CANCELAMENTO DO COMPROVANTE DE ENTREGA", "DESCRIÇÃO"},
        // A kind the document does not know keeps the designed captions; only in homologation its description
        // block prints, empty but for the mark.
        {teEncerramento, taProducao, "CARTA DE CORREÇÃO ELETRÔNICA", "CARTA DE CORREÇÃO ELETRÔNICA", nullptr},
        {teEncerramento, taHomologacao, "CARTA DE CORREÇÃO ELETRÔNICA", "CARTA DE CORREÇÃO ELETRÔNICA",
         "CONDICÕES DE USO"},
    };
    for (const auto& caso : casos) {
        TInfEventoCollectionItem evento = Evento(caso.Tipo, chave);
        evento.InfEvento.tpAmb = caso.Ambiente;
        // The environment is part of the name because teEncerramento occurs twice, once in
        // production and once in homologation; the kind alone would give both the same file.
        const std::string nome = "evento-" + evento.InfEvento.TipoEvento() + "-" + std::to_string(caso.Ambiente);
        SCOPED_TRACE(nome);
        const std::string pdf = PdfEvento(evento, nome);
        EXPECT_EQ(CampoInfoPdf(pdf, "Pages"), "1");
        const std::vector<TPalavraPdf> palavras = PalavrasPdf(pdf);

        // The header title tops the page, over the two fixed lines.
        const auto cabecalho = AcharFrase(palavras, caso.Cabecalho);
        const auto aviso = AcharFrase(palavras,
                                      "Não possui valor fiscal, simples representação do evento indicado "
                                      "abaixo.");
        const auto consulte = AcharFrase(palavras, "CONSULTE A AUTENTICIDADE DO EVENTO NO SITE DA SEFAZ AUTORIZADORA.");
        // The searches return optionals, so a missing phrase has to stop the test here, before the
        // comparisons read through them.
        ASSERT_TRUE(cabecalho && aviso && consulte);
        // Heights grow down the page: one phrase is above another when its yMax is less than the
        // other's yMin.
        EXPECT_LT(cabecalho->yMax, aviso->yMin);
        EXPECT_LT(aviso->yMax, consulte->yMin);

        // The event block's title follows the taker's block, then the registration, then the description.
        const auto tomador = AcharFrase(palavras, "TOMADOR DO SERVIÇO");
        ASSERT_TRUE(tomador);
        // The start height matters: the header can carry the same title as the event block, as in
        // "CANCELAMENTO", and a search from the top of the page would find the header's.
        const auto blocoEvento = AcharFrase(palavras, caso.Evento, tomador->yMax);
        ASSERT_TRUE(blocoEvento);
        const auto status = AcharFrase(palavras, "STATUS", blocoEvento->yMax);
        ASSERT_TRUE(status);
        // A row without a description block searches for the designed caption instead, so that the
        // next check proves it is absent. The designed caption is spelled "CONDICÕES", the one set
        // for a correction letter "CONDIÇÕES"; the difference in spelling tells a caption left as
        // designed from one that was set.
        const auto descricao = AcharFrase(palavras, caso.Descricao ? caso.Descricao : "CONDICÕES DE USO", status->yMax);
        EXPECT_EQ(descricao.has_value(), caso.Descricao != nullptr);
        EXPECT_EQ(AcharFrase(palavras, "CONDICÕES DE USO").has_value(),
                  caso.Descricao && std::string(caso.Descricao) == "CONDICÕES DE USO");
        // The title stands once in the header and once over the event block, hence two hits for a
        // correction letter and for an unknown kind. Any other kind must have replaced both, which
        // leaves none.
        EXPECT_EQ(AcharFrases(palavras, "CARTA DE CORREÇÃO ELETRÔNICA").size(),
                  std::string(caso.Cabecalho) == "CARTA DE CORREÇÃO ELETRÔNICA" ? 2u : 0u);

        // The corrections only for a correction letter; the mark only in homologation.
        EXPECT_EQ(AcharFrase(palavras, "GRUPO").has_value(), caso.Tipo == teCCe);
        EXPECT_EQ(AcharFrase(palavras, "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL").has_value(),
                  caso.Ambiente == taHomologacao);
        // Compacted text turns captions and values into one run with single blanks, so a single
        // search checks the number, the description and the sequence along with their order.
        const std::string texto = Compacto(TextoBruto(pdf, 1));
        EXPECT_TRUE(Contem(texto, "EVENTO " + evento.InfEvento.TipoEvento() + " DESCRIÇÃO DO EVENTO " +
                                      evento.InfEvento.DescEvento() + " SEQUÊNCIA DO EVENTO 1"))
            << texto;
    }
}

TEST_F(DAEvento, CTeBlocksShowTheDocumentItsIssuerAndItsKeyAsBarcode) {
    const std::string pdf = PdfEvento(Evento(teCancelamento, chave), "evento-cte");
    const std::string texto = Compacto(TextoBruto(pdf, 1));
    // The first text becomes a std::string through the + with the grouped key. The other two are
    // converted explicitly, because a braced list in a range for needs elements of one type.
    for (const std::string& esperado : {
             "CONHECIMENTO DE TRANSPORTE ELETRÔNICO - CT-e MODELO 57 SÉRIE 1 NÚMERO 000.001.234 DATA E HORA DE "
             "EMISSÃO 09/03/2023 10:15:00 Chave de acesso " +
                 ChaveEmGrupos(chave),
             std::string("EMITENTE NOME / RAZÃO SOCIAL TRANSPORTADORA TALVI LTDA CNPJ 11.222.333/0001-81 ENDEREÇO "
                         "RUA DAS CARGAS, 500 BAIRRO Vila Industrial CEP 03100-000 MUNICÍPIO SAO PAULO - SP FONE / FAX "
                         "(11)3333-4444 INSCRIÇÃO ESTADUAL 110.042.490.114"),
             std::string("CANCELAMENTO ORGÃO 35 AMBIENTE PRODUÇÃO DATA E HORA DE EMISSÃO DO EVENTO 10/03/2024 "
                         "10:00:00 EVENTO 110111 DESCRIÇÃO DO EVENTO Cancelamento SEQUÊNCIA DO EVENTO 1 STATUS 135 - "
                         "Evento registrado e vinculado a CT-e N° PROTOCOLO 135240000009999 10/03/2024 10:00:05"),
         }) {
        SCOPED_TRACE(esperado);
        EXPECT_TRUE(Contem(texto, esperado)) << texto;
    }
    // The key is read back from the drawn barcode, which shows that the bars encode the same
    // digits as the printed groups.
    EXPECT_TRUE(TemLinha(Codigos(pdf, "evento-cte-codigos"), chave));
    // The footer at the bottom of the page: the caption alone, then system and user.
    const std::vector<TPalavraPdf> palavras = PalavrasPdf(pdf);
    const auto rodape = AcharFrase(palavras, "DATA E HORA DA IMPRESSÃO:");
    ASSERT_TRUE(rodape);
    // An A4 page is about 842 points high, so the footer must start within the last 42 or so.
    EXPECT_GT(rodape->yMin, 800);
}

TEST_F(DAEvento, DescriptionLinesAlignTheirColons) {
    TInfEventoCollectionItem epec = Evento(teEPEC, chave);
    // Expected as "1234,50": two decimals, a comma, and no thousands separator.
    epec.InfEvento.detEvento.vICMS = 1234.5;
    TInfEventoCollectionItem gtv = Evento(teGTV, chave);
    auto& segundo = gtv.InfEvento.detEvento.infGTV.New();
    // A second GTV item with its own number. The expected lines hold only the first item's, so
    // printing this one too would break the comparison.
    segundo.nDoc = "00000000000000000999";
    segundo.id = "GTV00000000000000999";
    TInfEventoCollectionItem entrega = Evento(teComprEntrega, chave);
    // Expected as "-23,500000": coordinates are filled up to six decimals.
    entrega.InfEvento.detEvento.latitude = -23.5;

    const struct {
        const char* Caso;
        TInfEventoCollectionItem Evento;
        std::vector<std::string> Linhas;  // the description block's, in order
    } casos[] = {
        {"cancellation",
         Evento(teCancelamento, chave),
         {"Protocolo do CTe Cancelado: 135230000012345", "Motivo do Cancelamento    : Servico nao foi prestado",
          "Chave do CTe Cancelado    : " + chave}},
        {"EPEC",
         epec,
         {"Motivo do EPEC     : Falha de comunicacao com a SEFAZ", "Valor do ICMS      : 1234,50",
          "Valor da Prestação : 100,00", "Valor da Carga     : 2500,75", "UF de inicio/fim da prestação: SP / MG"}},
        {"multimodal", Evento(teMultiModal, chave), {"Registro : Registro do multimodal 001", "Documento: 123456"}},
        {"service disagreement", Evento(tePrestDesacordo, chave), {"Mercadoria recusada pelo destinatário: avaria"}},
        {"GTV with two items: the first only",
         gtv,
         {"Documento    : 00000000000000000123", "Identificador: GTV00000000000000001"}},
        {"delivery receipt",
         entrega,
         {"Documento: 12345678900", "Nome     : Recebedor", "Latitude : -23,500000", "Longitude: -56,097892"}},
        {"delivery receipt cancelled",
         Evento(teCancComprEntrega, chave),
         {"Protocolo do Evento Cancelado: 135240000000077"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Caso);
        const TDocumentoPreparado documento = EventoPreparado(caso.Evento, &cte, dacte);
        std::vector<std::string> linhas;
        // Negative until a first colon has been measured; from then on it holds the place the next
        // aligned line must match.
        double colunaDoisPontos = -1;
        for (const TItemPreparado& item : documento.Paginas.at(0).Itens) {
            // The font singles out the description lines: items in any other font, such as
            // captions and the values of other blocks, are passed over.
            if (item.Tipo != TTipoItem::Texto || item.Fonte.Nome != "Lucida Console") continue;
            linhas.push_back(item.Texto);
            EXPECT_EQ(item.Fonte.Altura, 11);
            // Fixed pitch: a colon at the same character position is at the same place on the page.
            const size_t doisPontos = item.Texto.find(':');
            // Only lines whose colon has the same offset as the first line's are measured. In the
            // cancellation case "Protocolo do CTe Cancelado" is 26 long and "Motivo do
            // Cancelamento" is 22 with four blanks, so both colons are at 26. The EPEC line "UF de
            // inicio/fim da prestação:" is longer than the padded captions and is left out, as are
            // blocks of a single line.
            if (caso.Linhas.size() > 1 && doisPontos == caso.Linhas[0].find(':')) {
                // The colon's place is the left edge of the box plus the width of the text before
                // it, measured in the item's own font.
                const double x = item.Caixa.left() + LarguraTexto(item.Fonte, item.Texto.substr(0, doisPontos));
                if (colunaDoisPontos >= 0) {
                    EXPECT_NEAR(x, colunaDoisPontos, 0.01);
                }
                colunaDoisPontos = x;
            }
        }
        // Comparing the whole list also catches a line too many, a missing one or a changed order.
        EXPECT_EQ(linhas, caso.Linhas);
    }
}

// The correction list is printed as four independent columns, not as table rows, so a value that
// wraps shifts only what follows in its own column. The test reads each column by its horizontal
// range to show this.
TEST_F(DAEvento, CorrectionLetterListsEachColumnOnItsOwn) {
    TInfEventoCollectionItem cce = Evento(teCCe, chave);
    const std::string longo =
        "Transporte de cargas fracionadas com coleta e entrega na região metropolitana, "
        "seguro por conta do remetente e Ação de descarga pelo destinatário";
    // The fixture's letter already has corrections for items 1 and 3. Items(1) is the second of
    // them, and the one added below becomes the third line of the list.
    cce.InfEvento.detEvento.infCorrecao.Items(1).valorAlterado = longo;
    auto& terceiro = cce.InfEvento.detEvento.infCorrecao.New();
    terceiro.nroItemAlterado = 4;
    terceiro.grupoAlterado = "rem";
    terceiro.campoAlterado = "xNome";
    terceiro.valorAlterado = "ACME";
    const std::string pdf = PdfEvento(cce, "evento-cce");
    RenderizarPagina(pdf, 1, 100, "evento-cce");
    EXPECT_EQ(CampoInfoPdf(pdf, "Pages"), "1");

    // The five fixed lines under the heading, as the layout spells them.
    const std::string texto = Compacto(TextoBruto(pdf, 1));
    size_t posicao = texto.find("CONDIÇÕES DE USO");
    ASSERT_NE(posicao, std::string::npos);
    for (const char* linha :
         {"A Carta de Correção e disciplinada pelo Art. 58-B do CONVENIO/SINIEF 06/89: Fica permitida a utilizacao "
          "de carta de correcao, para regularização",
          "de erro ocorrido na emissão de documentos fiscais relativos a prestação de serviço de transporte, desde "
          "que o erro nao esteja relacionado com:",
          "I - as variaveis que determinam o valor do imposto tais como: base de calculo, alíquota, diferença de "
          "preço, quantidade, valor da prestação;",
          "II - a correção de dados cadastrais que implique mudanca do emitente, tomador, remetente ou do "
          "destinatário;",
          "III - a data de emissão ou de saída."}) {
        SCOPED_TRACE(linha);
        const size_t achada = texto.find(linha, posicao);
        ASSERT_NE(achada, std::string::npos) << texto;
        // The next search starts where this line was found, so the five lines must follow the
        // heading in this order.
        posicao = achada;
    }

    // Each column from its caption's left edge to the next caption's.
    const std::vector<TPalavraPdf> palavras = PalavrasPdf(pdf);
    // The search starts below "CONDIÇÕES DE USO" because the word CORREÇÃO also occurs in the
    // document's title further up.
    const auto correcao = AcharFrase(palavras, "CORREÇÃO", AcharFrase(palavras, "CONDIÇÕES DE USO")->yMax);
    ASSERT_TRUE(correcao);
    const auto item = AcharFrase(palavras, "ITEM", correcao->yMax);
    const auto grupo = AcharFrase(palavras, "GRUPO", correcao->yMax);
    const auto campo = AcharFrase(palavras, "CAMPO", correcao->yMax);
    const auto valor = AcharFrase(palavras, "VALOR", correcao->yMax);
    ASSERT_TRUE(item && grupo && campo && valor);
    const auto rodape = AcharFrase(palavras, "DATA E HORA DA IMPRESSÃO:");
    ASSERT_TRUE(rodape);
    // The list lies between the captions and the footer; these bounds keep both out of the columns
    // read below.
    const double abaixo = valor->yMax, acima = rodape->yMin;
    // Each bound is moved 2 points left of its caption, so a value that starts slightly before its
    // caption still falls into the right column.
    EXPECT_EQ(LinhasDaColuna(palavras, abaixo, acima, 0, grupo->xMin - 2), (std::vector<std::string>{"1", "3", "4"}));
    EXPECT_EQ(LinhasDaColuna(palavras, abaixo, acima, grupo->xMin - 2, campo->xMin - 2),
              (std::vector<std::string>{"ide", "infCarga", "rem"}));
    EXPECT_EQ(LinhasDaColuna(palavras, abaixo, acima, campo->xMin - 2, valor->xMin - 2),
              (std::vector<std::string>{"natOp", "proPred", "xNome"}));
    // The long value wraps inside its column and pushes only that column's next line down.
    const std::vector<std::string> valores = LinhasDaColuna(palavras, abaixo, acima, valor->xMin - 2, 1000);
    ASSERT_EQ(valores.size(), 4u);
    EXPECT_EQ(valores[0], "PRESTACAO DE SERVICO");
    // The two lines joined by a blank give back the whole value, so the wrap falls between words
    // and loses no text.
    EXPECT_EQ(valores[1] + " " + valores[2], longo);
    EXPECT_EQ(valores[3], "ACME");
    // ACME and rem belong to the same correction. The extra line in the value column puts ACME a
    // line lower, so its top lies under the bottom of rem.
    EXPECT_GT(AcharFrase(palavras, "ACME")->yMin, AcharFrase(palavras, "rem")->yMax);
}

TEST_F(DAEvento, LongCorrectionListGoesOnOverTheNextPage) {
    TInfEventoCollectionItem cce = Evento(teCCe, chave);
    // The 80 items are numbered from 10 to 89 and come after the fixture's own, so "Valor-89" is
    // the end of the list and must be on the second page.
    for (int i = 0; i < 80; ++i) {
        auto& item = cce.InfEvento.detEvento.infCorrecao.New();
        item.nroItemAlterado = 10 + i;
        item.grupoAlterado = "infQ";
        item.campoAlterado = "qCarga";
        item.valorAlterado = "Valor-" + std::to_string(10 + i);
    }
    const std::string pdf = PdfEvento(cce, "evento-cce-longa");
    EXPECT_EQ(CampoInfoPdf(pdf, "Pages"), "2");
    const std::string segunda = Compacto(TextoBruto(pdf, 2));
    // The header repeats; the list goes on where it stopped and the footer closes the last page.
    EXPECT_EQ(segunda.rfind("CARTA DE CORREÇÃO ELETRÔNICA Não possui valor fiscal", 0), 0u) << segunda;
    EXPECT_TRUE(Contem(segunda, "Valor-89"));
    EXPECT_TRUE(Contem(segunda, "DATA E HORA DA IMPRESSÃO:"));
    // The footer belongs to the end of the document, not to each page, and of the upper blocks the
    // issuer's at least is not repeated on page 2.
    EXPECT_FALSE(Contem(Compacto(TextoBruto(pdf, 1)), "DATA E HORA DA IMPRESSÃO:"));
    EXPECT_FALSE(Contem(segunda, "EMITENTE"));
}

TEST_F(DAEvento, CorrectionLetterWithoutItemsKeepsItsEmptyColumns) {
    TInfEventoCollectionItem cce = Evento(teCCe, chave);
    cce.InfEvento.detEvento.infCorrecao.Clear();
    // A fixed clock makes the footer line known in full, so it can serve as the end mark for the
    // lines read below.
    DefinirRelogio([] { return EncodeDateTime(2024, 3, 11, 9, 8, 7); });
    const std::vector<std::string> linhas = LinhasEvento(cce, &cte, dacte);
    // Without corrections the heading and the four captions remain, and nothing stands between
    // them and the footer.
    EXPECT_EQ(LinhasEntre(linhas, "CORREÇÃO", "DATA E HORA DA IMPRESSÃO: 11/03/2024 09:08:07"),
              (std::vector<std::string>{"ITEM", "GRUPO", "CAMPO", "VALOR"}));
}

TEST_F(DAEvento, HomologationMarksTheEnvironmentAndTheDescription) {
    TInfEventoCollectionItem cancelamento = Evento(teCancelamento, chave);
    cancelamento.InfEvento.tpAmb = taHomologacao;
    const std::string pdf = PdfEvento(cancelamento, "evento-cancelamento-homologacao");
    RenderizarPagina(pdf, 1, 100, "evento-cancelamento-homologacao");
    const std::vector<TPalavraPdf> palavras = PalavrasPdf(pdf);
    // The same value could end up under the neighbouring ORGÃO; the check asks which of the two
    // captions it belongs to.
    EXPECT_EQ(LegendaSobre(palavras, "HOMOLOGAÇÃO - SEM VALOR FISCAL", {"ORGÃO", "AMBIENTE"}), "AMBIENTE");
    // The mark sits in the description block under its last line, so that both stay readable.
    const auto marca = AcharFrase(palavras, "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL");
    // The prepared line pads "Cancelado" with blanks to align its colon, but the words read from
    // the PDF are joined by single blanks, so the phrase is written with one.
    const auto ultima = AcharFrase(palavras, "Chave do CTe Cancelado : " + chave);
    ASSERT_TRUE(marca && ultima);
    EXPECT_GT(marca->yMin, ultima->yMax);
    const TDocumentoPreparado documento = EventoPreparado(cancelamento, &cte, dacte);
    for (const TItemPreparado& item : documento.Paginas.at(0).Itens)
        if (item.Texto == "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL") {
            // The mark was already found on the page above, so this loop only has to check its
            // look: bold, in a middle grey with all three colour parts at 0x80.
            EXPECT_EQ(item.Fonte.Cor, 0x808080u);
            EXPECT_TRUE(item.Fonte.Negrito);
        }

    EXPECT_EQ(LegendaSobre(PalavrasPdf(PdfEvento(Evento(teCancelamento, chave), "evento-producao")), "PRODUÇÃO",
                           {"ORGÃO", "AMBIENTE"}),
              "AMBIENTE");
}

TEST_F(DAEvento, ServiceTakerFollowsTheModelAndTheIndicators) {
    // The captions are taken out of the lines read from the block, which leaves the bare values in
    // printing order.
    const std::vector<std::string> legendas = {
        "NOME / RAZÃO SOCIAL", "CNPJ / CPF", "ENDEREÇO",          "BAIRRO", "CEP",
        "MUNICÍPIO",           "FONE / FAX", "INSCRIÇÃO ESTADUAL"};
    const struct {
        const char* Caso;
        int Modelo;
        std::function<void(TCTe&)> Ajuste;
        std::vector<std::string> Valores;  // name, document, address, district, zip, town, phone, registration
    } casos[] = {
        {"model 57, other taker named",
         57,
         [](TCTe& c) {
             // The indicator points to the recipient while toma4 carries a name of its own, and
             // the expected values are those of toma4: a named other taker goes before the
             // indicator.
             c.ide.toma03.Toma = tmDestinatario;
             c.ide.toma4.toma = tmOutros;
             c.ide.toma4.xNome = "OUTRO TOMADOR-Ação";
             c.ide.toma4.CNPJCPF = "11444777000161";
             c.ide.toma4.IE = "ISENTO";
             c.ide.toma4.fone = "1144445555";
             c.ide.toma4.enderToma.xLgr = "RUA DO TOMADOR";
             c.ide.toma4.enderToma.nro = "77";
             c.ide.toma4.enderToma.xBairro = "Bairro-Ação";
             // The CEP is a number and has lost its leading zero; it must be filled up to eight
             // digits again, from 1001000 to "01001-000".
             c.ide.toma4.enderToma.CEP = 1001000;
             c.ide.toma4.enderToma.xMun = "SAO PAULO";
             c.ide.toma4.enderToma.UF = "SP";
         },
         {"OUTRO TOMADOR-Ação", "11.444.777/0001-61", "RUA DO TOMADOR, 77", "Bairro-Ação", "01001-000",
          "SAO PAULO - SP", "(11)4444-5555", "ISENTO"}},
        {"model 57, the recipient by the indicator",
         57,
         [](TCTe& c) { c.ide.toma03.Toma = tmDestinatario; },
         {"Destinatário da Silva", "111.444.777-35", "RUA DO DESTINO, 100", "Centro", "01001-000", "CURITIBA - PR"}},
        {"model 57, others without a name: empty", 57, [](TCTe& c) { c.ide.toma03.Toma = tmOutros; }, {}},
        {"model 67: its taker",
         67,
         {},
         {"AGENCIA DE VIAGENS", "11.444.777/0001-61", "AV PAULISTA, 100", "Centro", "01001-000", "SAO PAULO - SP",
          "ISENTO"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Caso);
        const TCTe documento = DocumentoDACTe(caso.Modelo, caso.Ajuste);
        std::vector<std::string> valores;
        // An empty field gives no line, which is why the expected lists differ in length: the
        // recipient has neither phone nor registration, and the taker of model 67 has no phone.
        // Others without a name leaves only captions, hence an empty list.
        for (const std::string& linha : LinhasEntre(LinhasEvento(Evento(teCancelamento, chave), &documento, dacte),
                                                    "TOMADOR DO SERVIÇO", "CANCELAMENTO"))
            if (!TemLinha(legendas, linha)) valores.push_back(linha);
        EXPECT_EQ(valores, caso.Valores);
    }
}

// Without its CT-e the document names the CT-e by the event's key (with the model, series and number the key
// holds); the issuer and the service taker are left out, and so is the CT-e block for an event without a key.
TEST_F(DAEvento, WithoutCTeTheEventsKeyNamesTheCTe) {
    const struct {
        const char* Caso;
        std::string Chave;
        std::vector<std::string> Bloco;  // the CT-e block's lines; empty: no block
    } casos[] = {
        {"event's key",
         chave,
         {"CONHECIMENTO DE TRANSPORTE ELETRÔNICO - CT-e", "MODELO", "57", "SÉRIE", "1", "NÚMERO", "000.001.234",
          "DATA E HORA DE EMISSÃO", "Chave de acesso", ChaveEmGrupos(chave)}},
        {"no key", "", {}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Caso);
        TInfEventoCollectionItem evento = Evento(teCCe, chave);
        // The event is built with a valid key first and then gets the case's key, so in the second
        // case only the key is missing.
        evento.InfEvento.chCTe = caso.Chave;
        const std::vector<std::string> linhas = LinhasEvento(evento, nullptr, dacte);
        // These two phrases enclose the place of the CT-e block. With the key alone the emission
        // caption is followed directly by "Chave de acesso", because the key holds no full date
        // and time; the number is still shown in its nine grouped digits, 000.001.234.
        EXPECT_EQ(LinhasEntre(linhas, "CONSULTE A AUTENTICIDADE DO EVENTO NO SITE DA SEFAZ AUTORIZADORA.",
                              "CARTA DE CORREÇÃO ELETRÔNICA"),
                  caso.Bloco);
        for (const char* ausente : {"EMITENTE", "TOMADOR DO SERVIÇO"}) EXPECT_FALSE(TemLinha(linhas, ausente));
        // The event's own blocks do not depend on the CT-e or on the key, so they must print in
        // both cases.
        EXPECT_TRUE(TemLinha(linhas, "CONDIÇÕES DE USO"));
        EXPECT_TRUE(TemLinha(linhas, "CORREÇÃO"));
    }
    const std::string pdf = PdfEvento(Evento(teCCe, chave), "evento-sem-cte", false);
    // With no CT-e passed, the barcode can only come from the event's key.
    EXPECT_TRUE(TemLinha(Codigos(pdf, "evento-sem-cte-codigos"), chave));
    RenderizarPagina(pdf, 1, 60, "evento-sem-cte");
}

// The footer: the time of printing after its caption, then the system and the user as set, joined by " - " even
// when both are empty.
TEST_F(DAEvento, FooterShowsThePrintingTimeSystemAndUser) {
    DefinirRelogio([] { return EncodeDateTime(2024, 3, 11, 9, 8, 7); });
    const struct {
        const char* Sistema;
        const char* Usuario;
        const char* Direita;
    } casos[] = {{"", "", " - "}, {"TALVI", "Conceição", "TALVI - Conceição"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Direita);
        dacte.Sistema = caso.Sistema;
        dacte.Usuario = caso.Usuario;
        const std::vector<std::string> linhas = LinhasEvento(Evento(teCancelamento, chave), nullptr, dacte);
        // Guards the index below: size() is unsigned, so with fewer than two lines size() - 2
        // would wrap around to a huge number.
        ASSERT_GE(linhas.size(), 2u);
        EXPECT_EQ(linhas[linhas.size() - 2], "DATA E HORA DA IMPRESSÃO: 11/03/2024 09:08:07");
        // With both names empty the separator alone is still a line, so it stays the last one and
        // the printing time the one before it.
        EXPECT_EQ(linhas.back(), caso.Direita);
    }
}

// An event the authority has not registered yet prints its registration blank, never as day zero.
TEST_F(DAEvento, UnregisteredEventLeavesItsRegistrationBlank) {
    TInfEventoCollectionItem evento = Evento(teCCe, chave);
    evento.RetInfEvento.cStat = 0;
    evento.RetInfEvento.xMotivo.clear();
    evento.RetInfEvento.nProt.clear();
    // A date value of 0 stands for 30/12/1899, which is what would appear if it were formatted
    // like a real registration time.
    evento.RetInfEvento.dhRegEvento = 0;
    const std::vector<std::string> linhas = LinhasEvento(evento, &cte, dacte);
    // Between the status caption and the description only the protocol caption is left: a status
    // of 0 prints no "0 - ", and neither the protocol number nor its time leaves a line.
    EXPECT_EQ(LinhasEntre(linhas, "STATUS", "CONDIÇÕES DE USO"), (std::vector<std::string>{"N° PROTOCOLO"}));
    const std::string pdf = PdfEvento(evento, "evento-nao-registrado");
    const std::string texto = TextoPdf(pdf);
    EXPECT_FALSE(Contem(texto, "1899")) << texto;
    // Shows that text was in fact read from the PDF; an empty result would pass the check for 1899
    // as well.
    EXPECT_TRUE(Contem(texto, "DATA E HORA DE EMISSÃO DO EVENTO")) << texto;
}

}  // namespace rozu_cte_daevento_rlretrato_test
