// The manifest document built from the desk's tables: each case changes the ready manifest of the fixture, builds
// it and checks the model (and the XML the list generated).

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include <QLineEdit>

#include "MontarManifestoFixture.h"
#include "app/base/ArquivosEstacao.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "platform/rtl/Excecoes.h"

namespace mdfenew_montar_test {
using namespace mdfe;

namespace {

// The endorsement number expected for a line whose averbacao is blank, as the case without an
// insurer checks.
const std::string Zeros40(40, '0');

// One row of the table of variations. Ajuste changes the tables or the settings of the ready
// manifest and may be left empty; Confere gets the model built and must be set, since the loop
// calls it without testing it.
struct Caso {
    const char* Nome;
    std::function<void()> Ajuste;
    std::function<void(const TMDFe&)> Confere;
};

class Montar : public MontarManifesto {
protected:
    // Builds manifest 1; the model built, or null when the building stopped.
    const TMDFe* Construir() {
        // The list is emptied first, so that Items(0) is the manifest of this build and not one
        // left by an earlier build in the same test.
        M().ROZuMDFe1().Manifestos().Clear();
        if (!M().MontarManifesto("1")) return nullptr;
        // The pointer leads into the desk's own list. The next Construir clears that list, so a
        // caller must finish with the model before building again.
        return &M().ROZuMDFe1().Manifestos().Items(0).MDFe;
    }
    // Empties the manifest's tables between the cases of one test, so that the next Preparar
    // starts without the rows, the added lines or the trailers of the case before. The fixture's
    // chaves_ goes with them, to keep no entry for a deleted line.
    void Limpar() {
        for (const char* tabela : {"mdfe", "mdfe_localcarga", "mdfe_uf_percurso", "mdfe_veiculo", "mdfe_mun_descarga",
                                   "mdfe_nfs", "mdfe_reboque"})
            Atualizar(std::string("DELETE FROM `") + tabela + "`");
        chaves_.clear();
    }
};

// The carrier's manifest as the tables give it, and each variation of the model.
TEST_F(Montar, DocumentoPelasTabelas) {
    const Caso casos[] = {
        {"transportadora, duas cidades",
         {},
         [](const TMDFe& m) {
             EXPECT_EQ(m.Ide.verProc, "3.0.18");
             EXPECT_EQ(m.Ide.nMDF, 1);
             // The random code of the access key must not simply repeat the manifest's number.
             EXPECT_NE(m.Ide.cMDF, m.Ide.nMDF);
             EXPECT_EQ(m.Ide.cUF, 31);
             EXPECT_EQ(m.Ide.tpEmit, teTransportadora);
             EXPECT_EQ(m.Ide.UFIni, "MG");
             ASSERT_EQ(m.Ide.infPercurso.Count(), 1);  // the empty route row gives none
             EXPECT_EQ(m.Ide.infPercurso.Items(0).UFPer, "SP");
             EXPECT_EQ(m.emit.enderEmit.CEP, 30110000);
             EXPECT_EQ(m.emit.enderEmit.email, "fiscal@transportes.test");
             EXPECT_EQ(m.rodo.veicTracao.tpRod, trCavaloMecanico);
             EXPECT_EQ(m.rodo.veicTracao.tpCar, tcFechada);
             EXPECT_EQ(m.rodo.veicTracao.tara, 8000);
             EXPECT_EQ(m.rodo.infANTT.RNTRC, "12345678");
             ASSERT_EQ(m.rodo.infANTT.infContratante.Count(), 1);
             EXPECT_EQ(m.rodo.infANTT.infContratante.Items(0).CNPJCPF, "12345678000195");
             ASSERT_EQ(m.infDoc.infMunDescarga.Count(), 2);
             // The two rounds rely on the ASSERT above: with fewer than two towns the check has
             // already returned. Each town must hold its own CT-e, with the vehicle's plate as its
             // transport unit and the seal "0".
             for (int i = 0; i < 2; ++i) {
                 const auto& municipio = m.infDoc.infMunDescarga.Items(i);
                 ASSERT_EQ(municipio.infCTe.Count(), 1) << municipio.xMunDescarga;
                 const auto& unidade = municipio.infCTe.Items(0).infUnidTransp.Items(0);
                 EXPECT_EQ(unidade.idUnidTransp, "ABC1D23");
                 EXPECT_EQ(unidade.lacUnidTransp.Items(0).nLacre, "0");
             }
             EXPECT_EQ(m.infDoc.infMunDescarga.Items(1).xMunDescarga, "SANTA BARBARA D'OESTE");
             EXPECT_EQ(m.infDoc.infMunDescarga.Items(1).infCTe.Items(0).chCTe, MontarManifesto::ChaveCTe(12));
             EXPECT_EQ(m.prodPred.xProd, "CALCADOS EM GERAL");
             EXPECT_EQ(m.prodPred.tpCarga, tcGranelSolido);
             EXPECT_EQ(m.prodPred.infLocalDescarrega.CEP, 13010000);
             EXPECT_EQ(m.tot.qCTe, 2);
             EXPECT_EQ(m.tot.qCarga, 1200);
             EXPECT_DOUBLE_EQ(m.tot.vCarga, 1500);  // the stored lines' goods, not the row's stale total
             ASSERT_EQ(m.seg.Count(), 1);
             EXPECT_EQ(m.seg.Items(0).respSeg, rsEmitente);
             EXPECT_EQ(m.seg.Items(0).CNPJ, "11222333000181");
             EXPECT_EQ(m.seg.Items(0).aver.Count(), 0);  // the switch is off
         }},
        {"carga propria, tres linhas",
         [this] {
             // Changing the issuer's kind turns the same lines from CT-es into NF-es. With the
             // line added below there are three: the two of the ready manifest plus number 13.
             Atualizar("UPDATE `mdfe` SET `tipoemitente` = 'TranspCargaPropria'");
             Linha(13, "CAMPINAS", "");
         },
         [](const TMDFe& m) {
             EXPECT_EQ(m.Ide.tpEmit, teTranspCargaPropria);
             // The notes are spread over the towns, so they are summed: the grouping is free, but
             // the sum must be 3 and no town may still hold a CT-e. With own cargo the insurance
             // group is left out too.
             int nfe = 0;
             for (int i = 0; i < m.infDoc.infMunDescarga.Count(); ++i) {
                 nfe += m.infDoc.infMunDescarga.Items(i).infNFe.Count();
                 EXPECT_EQ(m.infDoc.infMunDescarga.Items(i).infCTe.Count(), 0);
             }
             EXPECT_EQ(nfe, 3);
             EXPECT_EQ(m.tot.qNFe, 3);
             EXPECT_EQ(m.tot.qCTe, 0);
             EXPECT_EQ(m.seg.Count(), 0);
         }},
        {"sem seguradora",
         [this] {
             // With neither an insurer's name nor endorsements, the insurance group must still be
             // filled: the service taker becomes responsible, "EMITENTE" stands as the insurer,
             // the policy is twenty zeros and each of the two lines gets an endorsement of forty
             // zeros.
             Empresa("xseg", "");
             Atualizar("UPDATE `mdfe_nfs` SET `averbacao` = ''");
         },
         [](const TMDFe& m) {
             ASSERT_EQ(m.seg.Count(), 1);
             const auto& seg = m.seg.Items(0);
             EXPECT_EQ(seg.respSeg, rsTomadorServico);
             EXPECT_EQ(seg.xSeg, "EMITENTE");
             EXPECT_EQ(seg.nApol, std::string(20, '0'));
             ASSERT_EQ(seg.aver.Count(), 2);
             EXPECT_EQ(seg.aver.Items(0).nAver, Zeros40);
             EXPECT_EQ(seg.aver.Items(1).nAver, Zeros40);
         }},
        {"averbacoes com o seguro ligado", [] { TIniEstacao(TArquivoEstacao::ConfigCte).Gravar(chave::xseg, "S"); },
         [](const TMDFe& m) {
             ASSERT_EQ(m.seg.Items(0).aver.Count(), 2);
             EXPECT_EQ(m.seg.Items(0).aver.Items(1).nAver, "AV12");
         }},
        {"dois reboques, um sem placa",
         [this] {
             // This trailer has no plate and its tare "x" is no number. The build must pass over
             // the row before converting the tare, or it would stop here and never reach the
             // second trailer.
             Inserir("mdfe_reboque", {{"num_mdfe", "1"}, {"op1", ""}, {"tara", "x"}});
             Inserir("mdfe_reboque", {{"num_mdfe", "1"},
                                      {"op1", "XYZ9A87"},
                                      {"tara", "5000"},
                                      {"capacidadekg", "15000"},
                                      {"capacidadem3", "40"},
                                      {"tiporodado", "tcGraneleira"},
                                      {"uf", "MG"}});
         },
         [](const TMDFe& m) {
             // Two rows are stored but one trailer is expected, the one with a plate.
             ASSERT_EQ(m.rodo.veicReboque.Count(), 1);
             EXPECT_EQ(m.rodo.veicReboque.Items(0).placa, "XYZ9A87");
             EXPECT_EQ(m.rodo.veicReboque.Items(0).tpCar, tcGraneleira);
         }},
        {"total de documentos contado", [this] { Linha(13, "CAMPINAS", "AV13"); },
         [](const TMDFe& m) { EXPECT_EQ(m.tot.qCTe, 3); }},
        {"produto predominante das configuracoes",
         [] {
             // These settings replace the defaults seen in the first case, where the file is
             // absent: the product's name passes through as typed, and the code "05" becomes
             // tcCargaGeral.
             TIniEstacao config(TArquivoEstacao::ConfigCte);
             config.Gravar(chave::xProdPred, "PEÇAS AUTOMOTIVAS");
             config.Gravar(chave::tpCargaPred, "05");
         },
         [](const TMDFe& m) {
             EXPECT_EQ(m.prodPred.xProd, "PEÇAS AUTOMOTIVAS");
             EXPECT_EQ(m.prodPred.tpCarga, tcCargaGeral);
         }},
        {"cep do descarregamento com mascara",
         [this] { Atualizar("UPDATE `mdfe_mun_descarga` SET `OP1` = '13010-000' WHERE `CODMUN` = '3509502'"); },
         [](const TMDFe& m) { EXPECT_EQ(m.prodPred.infLocalDescarrega.CEP, 13010000); }},
        {"proprietario informado",
         [this] {
             // Naming an owner fills the group prop and also changes the kind of carrier: here
             // both are expected as TAC, the owner as an aggregated one.
             Atualizar("UPDATE `mdfe_veiculo` SET `cnpjcpf` = '98765432100', `nome` = 'DONO', `uf propriet` = 'MG'");
         },
         [](const TMDFe& m) {
             EXPECT_EQ(m.Ide.tpTransp, ttTAC);
             EXPECT_EQ(m.rodo.veicTracao.prop.tpProp, tpTACAgregado);
             EXPECT_EQ(m.rodo.veicTracao.prop.CNPJCPF, "98765432100");
         }},
    };
    // All the cases share one database and one settings file, so each round rebuilds both before
    // its change. The change comes before Escolher, so that the manifest is chosen with the
    // changed rows already stored.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        Limpar();
        // Some cases write to configcte.ini; without this their switch or product would reach the
        // cases after them.
        std::remove(CaminhoArquivoEstacao(TArquivoEstacao::ConfigCte).c_str());
        // Puts back the insurer's name, which the case without an insurer blanks in the company's
        // data.
        Empresa("xseg", "Seguradora União");
        Preparar();
        if (c.Ajuste) c.Ajuste();
        Escolher();
        const TMDFe* m = Construir();
        // Stops the whole test, since the next line dereferences the model.
        ASSERT_NE(m, nullptr);
        // An ASSERT that fails inside Confere returns from that function alone, so the XML check
        // below and the remaining cases still run.
        c.Confere(*m);
        EXPECT_NE(M().ROZuMDFe1().Manifestos().Items(0).XML().find("<infMDFe"), std::string::npos);
    }
    // The trailer without a plate is gone from the table.
    EXPECT_EQ(Linhas("mdfe_reboque", "num_mdfe", "1"), 0);
}

// The cargo's gross weight is declared with its decimals, up to four; a whole weight as it always was.
TEST_F(Montar, PesoDaCargaComDecimais) {
    // The weight as typed, with a comma for decimals and a dot for thousands, beside the element
    // expected with four decimals: "8.000,125" is 8000.125 and is written 8000.1250.
    const struct {
        const char *peso, *qCarga;
    } casos[] = {{"0,47", "<qCarga>0.4700</qCarga>"},
                 {"1200", "<qCarga>1200.0000</qCarga>"},
                 {"8.000,125", "<qCarga>8000.1250</qCarga>"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.peso);
        Limpar();
        Preparar();
        Atualizar("UPDATE `mdfe_nfs` SET `PESOB` = '0' WHERE `nf` = '11'");
        Atualizar(std::string("UPDATE `mdfe_nfs` SET `PESOB` = '") + c.peso + "' WHERE `nf` = '12'");
        Escolher();
        ASSERT_NE(Construir(), nullptr);
        const std::string xml = M().ROZuMDFe1().Manifestos().Items(0).XML();
        // When the tag is missing find gives npos, and substr from there would throw. Cut down to
        // the size, the start yields an empty text and the comparison below fails with a readable
        // difference instead.
        const size_t inicio = std::min(xml.find("<qCarga>"), xml.size());
        // The 9 is the length of the closing tag, which is kept in the compared text.
        EXPECT_EQ(xml.substr(inicio, xml.find("</qCarga>", inicio) + 9 - inicio), c.qCarga);
    }
}

// The registries' alphanumeric CNPJs reach the manifest whole, with their letters in capitals: the issuer (and so
// the access key), the contractor, the insurer, the authorized download and the owner; the driver's CPF keeps its
// digits.
TEST_F(Montar, CNPJAlfanumericoInteiroNoDocumentoENaChave) {
    // The numbers are stored with their mask and in small letters, the owner's further down
    // without a mask, so that both the cleaning and the capitals are exercised. A cleaning that
    // kept digits alone would lose the letters.
    Empresa("CNPJ", "12.abc.345/01de-35");
    Empresa("cnpjseg", "12.AAA.345/01FA-35");
    Preparar();
    Atualizar(
        "UPDATE `mdfe_veiculo` SET `cnpjcpf` = '12aaa34501fa35', `nome` = 'DONO', `uf propriet` = 'MG', "
        "`cpfcondutor` = '123.456.789-09'");
    Escolher();
    const TMDFe* m = Construir();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->emit.CNPJCPF, "12ABC34501DE35");
    // The Id is "MDFe" followed by the access key, which opens with two digits of the state and
    // four of the year and month. The issuer's number therefore starts at 4 + 2 + 4 = 10 and takes
    // 14 characters.
    EXPECT_EQ(m->infMDFe.Id.substr(10, 14), "12ABC34501DE35");
    EXPECT_EQ(m->rodo.infANTT.infContratante.Items(0).CNPJCPF, "12ABC34501DE35");
    EXPECT_EQ(m->seg.Items(0).CNPJ, "12AAA34501FA35");
    EXPECT_EQ(m->autXML.Items(0).CNPJCPF, "12ABC34501DE35");
    EXPECT_EQ(m->rodo.veicTracao.prop.CNPJCPF, "12AAA34501FA35");
    EXPECT_EQ(m->rodo.veicTracao.condutor.Items(0).CPF, "12345678909");
    const std::string xml = M().ROZuMDFe1().Manifestos().Items(0).XML();
    EXPECT_NE(xml.find("<emit><CNPJ>12ABC34501DE35</CNPJ>"), std::string::npos) << xml;
}

// With the insurer's mails on, a count of endorsements that differs is asked about; "No" stops quietly.
TEST_F(Montar, AverbacoesDiferentesENao) {
    TIniEstacao(TArquivoEstacao::ConfigCte).Gravar(chave::xseg, "S");
    Preparar();
    // The third line has no endorsement, so the endorsements fall short of the three CT-es and the
    // question comes up.
    Linha(13, "CAMPINAS", "");
    Escolher();
    // What the desk will show is announced before the build, the message first and then the
    // question, which is answered with "No".
    prompter_.EsperarMensagem("Total de Averbações esta diferente do total de CTES");
    prompter_.EsperarConfirmacao("DESEJA ENVIAR O CTE ASSSIM MESMO?", false);
    // No exception is caught here: a refusal must come back as a plain false from the desk, with
    // no half-built manifest left in the list.
    EXPECT_EQ(Construir(), nullptr);
    EXPECT_EQ(M().ROZuMDFe1().Manifestos().Count(), 0);
}

// A datum that holds no number is named as the clerk knows it, with its value; never by its column.
TEST_F(Montar, ConversaoNomeiaOCampo) {
    // Each statement spoils one datum in a different table. The weight's message also gives the
    // CT-e's number, because a manifest has several lines and the clerk must know which to mend.
    const struct {
        const char *Sql, *Mensagem;
    } casos[] = {
        {"UPDATE `mdfe_veiculo` SET `tara` = 'abc'", "Tara do veículo: \"abc\" não é um número inteiro válido"},
        {"UPDATE `mdfe_mun_descarga` SET `OP1` = 'centro' WHERE `CODMUN` = '3509502'",
         "CEP do local de descarregamento: \"centro\" não é um número inteiro válido"},
        {"UPDATE `mdfe_nfs` SET `PESOB` = 'muito' WHERE `nf` = '11'",
         "O peso bruto 'muito' do CTE 11 não é um número válido."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Sql);
        // Rebuilding the rows mends the datum spoiled by the round before; otherwise the tare
        // "abc" would stop the later rounds with its own message.
        Limpar();
        Preparar();
        Atualizar(c.Sql);
        Escolher();
        try {
            Construir();
            // Reached when the build ends without an exception. One of another type is not caught
            // below and fails the test as well.
            ADD_FAILURE() << "sem erro";
        } catch (const EROZuException& e) {
            EXPECT_STREQ(e.what(), c.Mensagem);
        }
    }
}

}  // namespace

}  // namespace mdfenew_montar_test
