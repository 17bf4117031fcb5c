// The bounds check over the printed documents: each kind laid out with the longest texts its fields admit, many
// documents and every status mark, under the MDF-e desk's margins and under none, must stay inside the printable
// area with no text over another.

#include <gtest/gtest.h>

#include <string>

#include "DACTeA5Fixture.h"
#include "DAEventoFixture.h"
#include "DAMDFeFixture.h"
#include "MDFeFixture.h"
#include "fiscal/mdfe/pmdfeMDFe.h"
#include "fiscal/print/ROZuCTeDACTeRLRetratoA5.h"
#include "fiscal/print/ROZuCTeDAEventoRLRetrato.h"
#include "fiscal/print/ROZuCTeDAInutRLRetrato.h"
#include "platform/report/FiltroPDF.h"
#include "platform/rtl/TextUtil.h"
#include "print/LimitesImpressao.h"

namespace limites_impressao_test {
using namespace mdfe;
using namespace damdfe_teste;

using cte::TCTe;

namespace {

// One set of margins and its name in the test names. The entries below are filled by position, so
// the order of the fields matters: mesa has 8 above and below, 30 left and 5.1 right.
struct TMargensTeste {
    const char* Nome;
    double Superior, Inferior, Esquerda, Direita;
};
// The desk's margins leave 662 of the 742 pixels the layouts are drawn for.
constexpr TMargensTeste Margens[] = {{"mesa", 8, 8, 30, 5.1}, {"zero", 0, 0, 0, 0}};

// GoogleTest appends this text to the test's name, so each Nome must be unique and hold only ASCII
// letters, digits and underscores.
std::string NomeMargens(const ::testing::TestParamInfo<TMargensTeste>& Info) { return Info.param.Nome; }

// A text of that many characters: the widest capital repeated, in words of ten, so that it can be wrapped.
std::string TextoLongo(size_t Tamanho) {
    // A blank falls where the length so far leaves 10 on division by 11: TextoLongo(60) has blanks
    // at 10, 21, 32, 43 and 54 and ends in five W.
    std::string texto;
    while (texto.size() < Tamanho) texto += texto.size() % 11 == 10 ? ' ' : 'W';
    return texto;
}

// Notes as a carrier writes them: CT-e keys with their insurance policies, one entry a ";", Tamanho bytes long.
std::string NotasLongas(size_t Tamanho) {
    std::string texto;
    // Entries 1 and 2 end in ";" and entry 3 in a blank, so 3 and 4 run on as one; the pattern
    // repeats every three.
    for (int i = 1; texto.size() < Tamanho; ++i)
        texto += "CT-e " + damdfe_teste::ChaveCTe(i) + " APOLICE 1000" + std::to_string(i) + " AVERBACAO 0620" +
                 std::to_string(i) + (i % 3 ? ";" : " ");
    // Whole entries overshoot, so the text is cut to length, even in the middle of a key.
    return texto.substr(0, Tamanho);
}

// Lists are filled up or added to, not replaced, so what the fixture put there stays. It must
// already hold a trailer, as the missing ones are copied from the first.
void Extremo(TMDFe& m) {
    m.emit.xNome = TextoLongo(60);
    m.emit.enderEmit.xLgr = TextoLongo(60);
    m.emit.enderEmit.nro = TextoLongo(60);
    m.emit.enderEmit.xBairro = TextoLongo(60);
    m.emit.enderEmit.xCpl = TextoLongo(60);
    m.emit.enderEmit.xMun = TextoLongo(60);
    m.infAdic.infCpl = NotasLongas(5000);
    // Near the limit of a double: the nearest value is about 999999999999.99988, which still
    // rounds to .9999 at four decimals.
    m.tot.qCarga = 999999999999.9999;
    m.tot.qCTe = 999999;
    m.tot.qNFe = 999999;
    TveicTracao& veiculo = m.rodo.veicTracao;
    while (veiculo.condutor.Count() < 10) {
        TcondutorCollectionItem& c = veiculo.condutor.New();
        c.xNome = TextoLongo(60);
        c.CPF = "12345678909";
    }
    while (m.rodo.veicReboque.Count() < 3) m.rodo.veicReboque.New() = m.rodo.veicReboque.Items(0);
    for (int i = 0; i < 4; ++i) {
        TSegCollectionItem& seguro = m.seg.New();
        seguro.xSeg = TextoLongo(30);
        seguro.nApol = TextoLongo(20);
    }
    for (int i = 0; i < 3; ++i) {
        TinfMunDescargaCollectionItem& municipio = m.infDoc.infMunDescarga.New();
        municipio.xMunDescarga = TextoLongo(60);
        municipio.infNFe.New().chNFe = damdfe_teste::ChaveCTe(900 + i);
    }
}

// Runs its tests once for each entry of Margens, read through GetParam.
class LimitesDAMDFe : public DAMDFeTeste, public ::testing::WithParamInterface<TMargensTeste> {
protected:
    void SetUp() override {
        DAMDFeTeste::SetUp();
        const TMargensTeste& p = GetParam();
        damdfe.MargemSuperior = p.Superior, damdfe.MargemInferior = p.Inferior;
        damdfe.MargemEsquerda = p.Esquerda, damdfe.MargemDireita = p.Direita;
        damdfe.Site = TextoLongo(60);
        damdfe.Email = TextoLongo(60);
        damdfe.Usuario = TextoLongo(40);
        damdfe.Sistema = TextoLongo(80);
        damdfe.ExibirMunicipioDescarregamento = true;
    }
};

// The fixture's manifest as it is, with the component's own texts lengthened. FaltasDeLimites
// gives the faults as text, so an empty string means the page passed.
TEST_P(LimitesDAMDFe, OManifestoDaMesaCabeNaPagina) {
    const std::string faltas = FaltasDeLimites(Preparado(DocumentoDAMDFe()));
    EXPECT_TRUE(faltas.empty()) << faltas;
}

// Every mark, the longest texts, 5000 characters of notes and 300 documents.
TEST_P(LimitesDAMDFe, OManifestoExtremoCabeNaPagina) {
    // The state comes from two places: cStat goes into the document's protocol, the two flags into
    // the component. The cancelado row relies on status 101 with its flag off, encerrado on its
    // flag with status 100, and contingência is the one row with Cancelada set.
    const struct {
        const char* Nome;
        int cStat;
        bool Cancelada, Encerrado;
        TpcnTipoEmissao tpEmis;
    } Casos[] = {
        {"cancelado", 101, false, false, teNormal}, {"encerrado", 100, false, true, teNormal},
        {"denegado", 110, false, false, teNormal},  {"rejeitado", 204, false, false, teNormal},
        {"não enviado", 0, false, false, teNormal}, {"contingência", 0, true, false, teContingencia},
    };
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.Nome);
        // The case's status and emission type are written after Extremo; the contingency case also
        // loses its protocol number.
        const TMDFe documento = DocumentoDAMDFe(123, [&](TMDFe& m) {
            Extremo(m);
            TrocarCTe(m, 300);
            m.Ide.tpEmis = c.tpEmis;
            m.procMDFe.cStat = c.cStat;
            m.procMDFe.xMotivo = TextoLongo(255);
            if (c.tpEmis != teNormal) m.procMDFe.nProt.clear();
        });
        // The component is shared by the whole loop, so both flags are written for each case;
        // otherwise Encerrado, set in the second, would still hold in the third.
        damdfe.Cancelada = c.Cancelada;
        damdfe.Encerrado = c.Encerrado;
        const std::string faltas = FaltasDeLimites(Preparado(documento));
        EXPECT_TRUE(faltas.empty()) << faltas;
    }
}

// Every kind of event, with and without its manifest, in both environments, with the longest details.
TEST_P(LimitesDAMDFe, OEventoExtremoCabeNaPagina) {
    // Built once and only read in the loops, which give 6 kinds x 2 environments x 2 = 24 layouts
    // for each set of margins. The null pointer is cast because the elements of a braced list in a
    // range for must have one type.
    const TMDFe m = DocumentoDAMDFe(123, Extremo);
    for (TpcnTpEvento tipo :
         {teCancelamento, teEncerramento, teInclusaoCondutor, teInclusaoDFe, tePagamentoOperacao, teCCe})
        for (TpcnTipoAmbiente ambiente : {taProducao, taHomologacao})
            for (const TMDFe* manifesto : {&m, static_cast<const TMDFe*>(nullptr)}) {
                SCOPED_TRACE(std::to_string(tipo) + (ambiente == taProducao ? " produção" : " homologação") +
                             (manifesto ? " com o manifesto" : " sem o manifesto"));
                // A new event for each pass, so that the 60 documents added below do not pile up.
                // The details are filled alike for the six kinds.
                TInfEventoCollectionItem evento = Evento(tipo, mdfe_teste::ChaveMDFeTeste, ambiente);
                TDetEvento& d = evento.InfEvento.detEvento;
                d.xJust = TextoLongo(255);
                d.xNome = TextoLongo(60);
                d.xMunCarrega = TextoLongo(60);
                for (int i = 0; i < 60; ++i) {
                    TInfDocCollectionItem& doc = d.infDoc.New();
                    doc.chNFe = damdfe_teste::ChaveCTe(i);
                    doc.xMunDescarga = TextoLongo(60);
                }
                evento.RetInfEvento.xMotivo = TextoLongo(255);
                const std::string faltas = FaltasDeLimites(EventoPreparado(evento, manifesto));
                EXPECT_TRUE(faltas.empty()) << faltas;
            }
}

// Three tests under two sets of margins make six runs.
INSTANTIATE_TEST_SUITE_P(Margens, LimitesDAMDFe, ::testing::ValuesIn(Margens), NomeMargens);

// A party with the longest name, address and country its fields admit.
template <class TParte>
void ParteLonga(TParte& Parte, cte::TEndereco& Endereco) {
    // The address is passed apart from its party because each party keeps it under another member
    // name, such as enderReme or enderDest, while its type is common to them.
    Parte.xNome = TextoLongo(60);
    Parte.IE = "ISENTO";
    Endereco.xLgr = TextoLongo(255);
    Endereco.nro = Endereco.xCpl = Endereco.xBairro = Endereco.xMun = Endereco.xPais = TextoLongo(60);
}

// The longest issuer, parties, nature of the operation, towns and notes, and 200 NF-e.
void CTeExtremo(TCTe& c) {
    // The issuer's address has a type of its own and is filled here, its street with 60 characters
    // where the parties' take 255.
    c.emit.xNome = TextoLongo(60);
    cte::TEnderEmit& e = c.emit.enderEmit;
    e.xLgr = e.nro = e.xCpl = e.xBairro = e.xMun = TextoLongo(60);
    ParteLonga(c.rem, c.rem.enderReme);
    ParteLonga(c.dest, c.dest.enderDest);
    ParteLonga(c.exped, c.exped.enderExped);
    ParteLonga(c.receb, c.receb.enderReceb);
    c.ide.natOp = TextoLongo(60);
    c.ide.xMunIni = c.ide.xMunFim = TextoLongo(60);
    c.compl_.xObs = TextoLongo(2000);
    c.infCTeNorm.infCarga.proPred = TextoLongo(60);
    dacte_teste::SoNFes(c, 200, false);
}

// The same scheme as LimitesDAMDFe, for the CT-e component dacte and its recorded print jobs.
class LimitesDACTe : public dacte_teste::DACTeTeste, public ::testing::WithParamInterface<TMargensTeste> {
protected:
    void SetUp() override {
        DACTeTeste::SetUp();
        const TMargensTeste& p = GetParam();
        dacte.MargemSuperior = p.Superior, dacte.MargemInferior = p.Inferior;
        dacte.MargemEsquerda = p.Esquerda, dacte.MargemDireita = p.Direita;
        dacte.MostraPreview = false;
        dacte.Site = TextoLongo(60);
        dacte.Email = TextoLongo(60);
        dacte.Usuario = TextoLongo(40);
        dacte.Sistema = TextoLongo(80);
    }
    // What the print job received.
    TDocumentoPreparado Impresso(const std::function<void()>& Imprimir) {
        // Earlier jobs are dropped so that the first one recorded comes from this call. When
        // nothing was printed, at throws and the test fails. The document is returned by value, so
        // a later clear does not touch it.
        servico->Pedidos.clear();
        Imprimir();
        return servico->Pedidos.at(0).Documento;
    }
};

TEST_P(LimitesDACTe, ODACTeExtremoCabeNaPaginaA4eA5) {
    const TCTe c = dacte_teste::DocumentoDACTe(57, CTeExtremo);
    for (TpcnTamanhoPapel papel : {tpA4, tpA5}) {
        SCOPED_TRACE(papel == tpA4 ? "A4" : "A5");
        dacte.TamanhoPapel = papel;
        const TDocumentoPreparado documento = Impresso([&] {
            // A4 and A5 are laid out by different classes, so the paper set on the component and
            // the class called must agree.
            if (papel == tpA4)
                cte::TfrmDACTeRLRetrato::Imprimir(dacte, {&c});
            else
                cte::TfrmDACTeRLRetratoA5::Imprimir(dacte, {&c});
        });
        const std::string faltas = FaltasDeLimites(documento);
        EXPECT_TRUE(faltas.empty()) << faltas;
        // The four combinations of paper and margins write the same PDF, so it is rendered at
        // once; the image names tell them apart, such as dacte-extremo-a5-zero.
        TFiltroPDF pdf;
        pdf.NomeArquivo = PastaArtefatosImpressao() + "/dacte-extremo.pdf";
        pdf.Gravar(documento);
        RenderizarPagina(pdf.NomeArquivo, 1, 96,
                         std::string("dacte-extremo-") + (papel == tpA4 ? "a4-" : "a5-") + GetParam().Nome);
    }
}

TEST_P(LimitesDACTe, OEventoEAInutilizacaoCabemNaPagina) {
    const TCTe c = dacte_teste::DocumentoDACTe(57, CTeExtremo);
    // The digits of the document's Id are its key, so the events are built for this very CT-e.
    const std::string chave = SomenteDigitos(c.infCTe.Id);
    for (TpcnTpEvento tipo : {teCCe, teCancelamento, teEPEC, teMultiModal, teGTV, teComprEntrega})
        for (const TCTe* documento : {&c, static_cast<const TCTe*>(nullptr)}) {
            SCOPED_TRACE(std::to_string(tipo) + (documento ? " com o CT-e" : " sem o CT-e"));
            cte::TInfEventoCollectionItem evento = evento_teste::Evento(tipo, chave);
            evento.InfEvento.detEvento.xJust = TextoLongo(255);
            evento.RetInfEvento.xMotivo = TextoLongo(255);
            const std::string faltas =
                FaltasDeLimites(Impresso([&] { cte::TfrmCTeDAEventoRLRetrato::Imprimir(dacte, evento, documento); }));
            EXPECT_TRUE(faltas.empty()) << faltas;
        }
    cte::TinutCTe inutilizacao = evento_teste::Inutilizacao();
    inutilizacao.xJust = TextoLongo(255);
    inutilizacao.RetInutCTe.xMotivo = TextoLongo(255);
    const std::string faltas =
        FaltasDeLimites(Impresso([&] { cte::TfrmCTeDAInutRLRetrato::Imprimir(dacte, inutilizacao, &c); }));
    EXPECT_TRUE(faltas.empty()) << faltas;
}

INSTANTIATE_TEST_SUITE_P(Margens, LimitesDACTe, ::testing::ValuesIn(Margens), NomeMargens);

}  // namespace

}  // namespace limites_impressao_test
