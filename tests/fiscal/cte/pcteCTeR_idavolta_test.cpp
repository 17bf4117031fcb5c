// Round trip of whole documents: each writer fixture (and a few fuller documents) is written, read into a fresh
// TCTe and written again, and the two texts must be the same bytes; where the reading rules lose something on the
// way, the expected second text says exactly what and why. Then cut and broken copies of the texts must read or
// fail with one of the reader's errors, never crash.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AssinadorTeste.h"
#include "CTeFixture.h"
#include "CTeFixtureModais.h"
#include "TestCertificates.h"
#include "XmlTeste.h"
#include "fiscal/cte/pcteCTeR.h"
#include "fiscal/cte/pcteCTeW.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/rtl/Codificacao.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace pcte_cte_r_idavolta_test {
using namespace cte;
using namespace cte_teste;

namespace {

std::string Chave(const std::string& Inicio) {
    int digito = 0;
    DigitoChaveAcesso(digito, Inicio);
    return Inicio + std::to_string(digito);
}

void Assinar(TCTe& CTe) {
    CTe.signature.DigestValue = CodificarBase64(std::string(20, '\x5a'));
    CTe.signature.SignatureValue = CodificarBase64(std::string(256, '\x3c'));
    CTe.signature.X509Certificate = CodificarBase64("certificado de teste");
}

// The authorization protocol and QR code of a processed CT-e.
void Autorizar(TCTe& CTe) {
    TProcCTe& proc = CTe.procCTe;
    proc.Id = "CTe135230000000123";
    proc.tpAmb = taProducao;
    proc.verAplic = "SP-CTe-2023";
    proc.chCTe = "35230311222333000181570010000012341102030403";
    proc.dhRecbto = EncodeDateTime(2023, 3, 9, 10, 16, 30);
    proc.nProt = "135230000000123";
    proc.digVal = "a2V5IGRpZ2VzdA==";
    proc.cStat = 100;
    proc.xMotivo = "Autorizado o uso do CT-e";
    proc.cMsg = 200;
    proc.xMsg = "Mensagem do Fisco & cia";
    CTe.infCTeSupl.qrCodCTe =
        "https://nfe.fazenda.sp.gov.br/CTeConsulta/qrCode?chCTe=35230311222333000181570010000012341102030403&tpAmb=1";
}

// Everything a road CT-e can carry in infCTeNorm besides the fixture's cargo: paper invoices and other documents
// with transport and cargo units (and cargo units of their own), previous documents, dangerous goods, new
// vehicles, billing with three duplicates, the global note and the linked multimodal CT-e; also a complement
// with observations and a delivery window.
void Encher(TCTe& CTe) {
    TCompl& compl_ = CTe.compl_;
    compl_.xCaracAd = "ENTREGA RÁPIDA";
    compl_.xObs = "Observação com ç & acentos";
    compl_.Entrega.TipoData = tdNoPeriodo;
    compl_.Entrega.noPeriodo = {tdNoPeriodo, EncodeDate(2023, 3, 10), EncodeDate(2023, 3, 12)};
    compl_.Entrega.TipoHora = thNoIntervalo;
    compl_.Entrega.noInter = {thNoIntervalo, EncodeTime(8, 0, 0), EncodeTime(17, 30, 0)};
    compl_.ObsCont.New() = {"PEDIDO", "4711"};
    compl_.ObsFisco.New() = {"REGIME", "ESPECIAL"};

    TInfCTeNorm& norm = CTe.infCTeNorm;
    norm.infCarga.xOutCat = "PALETIZADA";
    norm.infCarga.vCargaAverb = 15000;
    TInfQCollectionItem& volume = norm.infCarga.infQ.New();
    volume.cUnid = uUNIDADE;
    volume.tpMed = "VOLUMES";
    volume.qCarga = 42;

    TInfNFCollectionItem& nf = norm.infDoc.infNF.New();
    nf.nRoma = "R-1";
    nf.nPed = "P-2";
    nf.modelo = moNF011AAvulsa;
    nf.serie = "1";
    nf.nDoc = "4567";
    nf.dEmi = EncodeDate(2023, 3, 8);
    nf.vBC = 1000;
    nf.vICMS = 180;
    nf.vProd = 1000;
    nf.vNF = 1000;
    nf.nCFOP = 5102;
    nf.nPeso = 12.345;
    nf.dPrev = EncodeDate(2023, 3, 11);
    TinfUnidTranspCollectionItem& carreta = nf.infUnidTransp.New();
    carreta.tpUnidTransp = utRodoReboque;
    carreta.idUnidTransp = "ABC1D23";
    carreta.lacUnidTransp.New().nLacre = "LT-1";
    TinfUnidCargaCollectionItem& conteiner = carreta.infUnidCarga.New();
    conteiner.tpUnidCarga = ucContainer;
    conteiner.idUnidCarga = "MSCU1234567";
    conteiner.lacUnidCarga.New().nLacre = "LC-1";
    conteiner.qtdRat = 1.5;
    TinfUnidCargaCollectionItem& palete = carreta.infUnidCarga.New();
    palete.tpUnidCarga = ucPallet;
    palete.idUnidCarga = "PAL-9";
    palete.qtdRat = 0.5;
    carreta.qtdRat = 2.25;
    TinfUnidCargaCollectionItem& avulsa = nf.infUnidCarga.New();
    avulsa.tpUnidCarga = ucULD;
    avulsa.idUnidCarga = "ULD-7";
    avulsa.qtdRat = 3;

    TInfOutrosCollectionItem& outro = norm.infDoc.infOutros.New();
    outro.tpDoc = tdOutros;
    outro.descOutros = "PEDIDO DE COMPRA";
    outro.nDoc = "PC-77";
    outro.dEmi = EncodeDate(2023, 3, 7);
    outro.vDocFisc = 250.75;
    TinfUnidCargaCollectionItem& caixa = outro.infUnidCarga.New();
    caixa.tpUnidCarga = ucOutros;
    caixa.idUnidCarga = "CX-1";

    TEmiDocAntCollectionItem& emissor = norm.docAnt.emiDocAnt.New();
    emissor.CNPJCPF = "11444777000161";
    emissor.IE = "110042490114";
    emissor.UF = "SP";
    emissor.xNome = "TRANSPORTADORA ANTERIOR";
    TIdDocAntCollectionItem& anteriores = emissor.idDocAnt.New();
    TIdDocAntPapCollectionItem& papel = anteriores.idDocAntPap.New();
    papel.tpDoc = daCTRC;
    papel.serie = "1";
    papel.subser = "2";
    papel.nDoc = "998877";
    papel.dEmi = EncodeDate(2023, 3, 1);
    TIdDocAntCollectionItem& eletronicos = emissor.idDocAnt.New();
    eletronicos.idDocAntEle.New().chCTe = Chave("3523031144477700016157001000000077100000012");

    TVeicNovosCollectionItem& carro = norm.veicNovos.New();
    carro.chassi = "9BWZZZ377VT004251";
    carro.cCor = "01";
    carro.xCor = "PRETO";
    carro.cMod = "123456";
    carro.vUnit = 55000;
    carro.vFrete = 800;

    TCobr& cobr = norm.cobr;
    cobr.fat = {"FAT-1", 1500, 0, 1500};
    cobr.dup.New() = {"001", EncodeDate(2023, 4, 9), 500};
    cobr.dup.New() = {"002", EncodeDate(2023, 5, 9), 500};
    cobr.dup.New() = {"003", EncodeDate(2023, 6, 9), 500};

    CTe.ide.indGlobalizado = tiSim;
    norm.infGlobalizado.xObs = "CT-E GLOBALIZADO DO DIA";
    norm.infServVinc.infCTeMultimodal.New().chCTeMultimodal = Chave("3523031144477700016157001000000088100000013");
}

const std::string InicioCTe = "3523031144477700016157001000000077100000012";

// A substitute CT-e whose payer pays ICMS with a paper invoice, and who changes payer.
void Substituir(TCTe& CTe) {
    CTe.ide.tpCTe = tcSubstituto;
    TInfCteSub& sub = CTe.infCTeNorm.infCteSub;
    sub.chCte = Chave(InicioCTe);
    TRefNF& nf = sub.tomaICMS.refNF;
    nf.CNPJCPF = "11444777000161";
    nf.modelo = "01";
    nf.serie = 1;
    nf.subserie = 2;
    nf.nro = 3456;
    nf.valor = 1500;
    nf.dEmi = EncodeDate(2023, 3, 2);
    sub.indAlteraToma = tiSim;
}

// A cash-in-transit CT-e OS: no modal block, the cancelled CT-e it refers to, the GTV-e it covers, insurance,
// a referenced document and billing.
void TransporteDeValores(TCTe& CTe) {
    PreencherCTe(CTe, 67, 3.0);
    CTe.ide.tpServ = tsTranspValores;
    TInfCTeNorm& norm = CTe.infCTeNorm;
    norm.refCTeCanc = Chave("3523031122233300018167001000000011100000015");
    TinfDocRefCollectionItem& ref = norm.infDocRef.New();
    ref.nDoc = "123";
    ref.serie = "A";
    ref.subserie = "1";
    ref.dEmi = EncodeDate(2023, 3, 5);
    ref.vDoc = 99.9;
    TSegCollectionItem& seg = norm.seg.New();
    seg.respSeg = rsEmitenteCTe;
    seg.xSeg = "SEGURADORA FORTE";
    seg.nApol = "AP-1";
    TinfGTVeCollectionItem& gtve = norm.infGTVe.New();
    gtve.chCTe = Chave("3523031122233300018164001000000022100000016");
    TinfGTVeCompCollectionItem& custodia = gtve.Comp.New();
    custodia.tpComp = tcCustodia;
    custodia.vComp = 120;
    TinfGTVeCompCollectionItem& outros = gtve.Comp.New();
    outros.tpComp = tcOutros;
    outros.vComp = 30;
    outros.xComp = "ESCOLTA";
    norm.cobr.fat = {"F-9", 150, 0, 150};
}

// A road CT-e of layout 2.00 with a full load: vehicles with an owner, toll vouchers, seals and drivers.
void Rodoviario200(TCTe& CTe) {
    PreencherCTe(CTe, 57, 2.0);
    PreencherModal(CTe, mdRodoviario);
    TRodo& rodo = CTe.infCTeNorm.rodo;
    rodo.lota = ltSim;
    rodo.CIOT = "123456789012";
    TValePedCollectionItem& vale = rodo.valePed.New();
    vale.CNPJForn = "11444777000161";
    vale.nCompra = "VP-1";
    vale.vValePed = 85.4;
    TVeicCollectionItem& veic = rodo.veic.New();
    veic.cInt = "V1";
    veic.RENAVAM = "12345678901";
    veic.placa = "ABC1234";
    veic.tara = 8000;
    veic.capKG = 25000;
    veic.capM3 = 90;
    veic.tpProp = tpTerceiro;
    veic.tpVeic = tvReboque;
    veic.tpRod = trTruck;
    veic.tpCar = tcFechada;
    veic.UF = "SP";
    veic.Prop = {"11144477735", "87654321", "DONO DO CAMINHÃO", "ISENTO", "PR", tpTACIndependente};
    rodo.lacRodo.New().nLacre = "LR-1";
    rodo.moto.New() = {"MOTORISTA UM", "11144477735"};
}

// A rail CT-e of layout 2.00: the railways involved and the wagons follow the freight value.
void Ferroviario200(TCTe& CTe) {
    PreencherCTe(CTe, 57, 2.0);
    PreencherModal(CTe, mdFerroviario);
    TFerrov& ferrov = CTe.infCTeNorm.ferrov;
    ferrov.idTrem = "TREM-7";
    TDetVagCollectionItem& vagao = ferrov.detVag.New();
    vagao.nVag = 12345678;
    vagao.cap = 80;
    vagao.tpVag = "GDT";
    vagao.pesoR = 75.5;
    vagao.pesoBC = 70.25;
    ferrov.detVag.New() = vagao;
}

struct Fixture {
    const char* Nome;
    std::function<void(TCTe&)> Preencher;
    // Elements the first text must hold, so that the fixture is known to reach the groups it is there for.
    std::vector<const char*> Marcas;
    // What the second text is expected to be, from the first; null when it is the first text itself.
    std::string (*Esperado)(const std::string& Primeiro) = nullptr;
};

void CTe57(TCTe& CTe, TpcteModal Modal) {
    PreencherCTe(CTe, 57, 3.0);
    PreencherModal(CTe, Modal);
}

const Fixture Fixtures[] = {
    {"CT-e road", [](TCTe& c) { CTe57(c, mdRodoviario); }, {"<rodo>", "<occ>", "<infNFe>"}},
    {"CT-e air", [](TCTe& c) { CTe57(c, mdAereo); }, {"<aereo>", "<cInfManu>99</cInfManu>", "<peri>"}},
    {"CT-e water", [](TCTe& c) { CTe57(c, mdAquaviario); }, {"<aquav>", "<detCont>", "<lacre>", "<unidRat>"}},
    {"CT-e rail", [](TCTe& c) { CTe57(c, mdFerroviario); }, {"<trafMut>", "<ferroEnv>", "<enderFerro>"}},
    {"CT-e pipeline", [](TCTe& c) { CTe57(c, mdDutoviario); }, {"<duto>", "<dIni>"}},
    {"CT-e multimodal", [](TCTe& c) { CTe57(c, mdMultimodal); }, {"<multimodal>", "<infSeg>"}},
    {"CT-e OS road", [](TCTe& c) { PreencherCTe(c, 67, 3.0); }, {"<rodoOS>", "<infFretamento>", "<infServico>"}},
    {"GTV-e",
     [](TCTe& c) {
         PreencherCTe(c, 64, 3.0);
         c.emit.CRT = crtNenhum;
     },
     {"<detGTV>", "<origem>", "<fone>"}},
    {"processed CT-e",
     [](TCTe& c) {
         CTe57(c, mdRodoviario);
         Assinar(c);
         Autorizar(c);
     },
     {"<cteProc", "<protCTe", "<infFisco>", "<Signature", "<infCTeSupl>"}},
    {"CT-e road with every normal group",
     [](TCTe& c) {
         CTe57(c, mdRodoviario);
         Encher(c);
     },
     {"<infUnidTransp>", "<lacUnidCarga>", "<infOutros>", "<docAnt>", "<idDocAntEle>", "<veicNovos>", "<dup>",
      "<infGlobalizado>", "<infServVinc>", "<ObsFisco", "<noInter>"}},
    {"substitute CT-e",
     [](TCTe& c) {
         CTe57(c, mdRodoviario);
         Substituir(c);
     },
     {"<infCteSub>", "<refNF>", "<indAlteraToma>1"}},
    {"complement CT-e",
     [](TCTe& c) {
         CTe57(c, mdRodoviario);
         c.ide.tpCTe = tcComplemento;
         c.infCteComp.chave = Chave(InicioCTe);
     },
     {"<infCteComp>"}},
    {"annulment CT-e",
     [](TCTe& c) {
         CTe57(c, mdRodoviario);
         c.ide.tpCTe = tcAnulacao;
         c.infCteAnu.chCTe = Chave(InicioCTe);
         c.infCteAnu.dEmi = EncodeDate(2023, 3, 8);
     },
     {"<infCteAnu>"}},
    {"CT-e OS cash-in-transit", TransporteDeValores, {"<refCTeCanc>", "<infGTVe>", "<infDocRef>", "<seg>", "<cobr>"}},
    {"CT-e road 2.00 full load", Rodoviario200, {"<lota>1", "<valePed>", "<veic>", "<prop>", "<lacRodo>", "<moto>"}},
    {"CT-e rail 2.00", Ferroviario200, {"<idTrem>", "<detVag>", "<ferroEnv>"}},
    {"CT-e air 2.00",
     [](TCTe& c) {
         PreencherCTe(c, 57, 2.0);
         PreencherModal(c, mdAereo);
         c.infCTeNorm.aereo.xLAgEmi = "AGENTE";
         c.infCTeNorm.aereo.IdT = "IDT-1";
         c.infCTeNorm.aereo.natCarga.cIMP = "AVI";
         c.infCTeNorm.aereo.natCarga.cinfManu.Clear();
         c.infCTeNorm.aereo.natCarga.cinfManu.New().nInfManu = imAPCDEA;
     },
     {"<xLAgEmi>", "<cInfManu>2</cInfManu>", "<cIMP>"}},
};

// The writer's own fixtures must write without alerts; the further ones only the same alerts twice.
constexpr size_t FixturesDoEscritor = 9;

struct Escrito {
    std::string Xml;
    std::string Alertas;
};

Escrito Escrever(TCTe& CTe) {
    TCTeW W(CTe);
    W.Gerador.Opcoes.FusoHorario.SetModoDeteccao(tzPCN);  // the same offsets on any computer
    W.GerarXml();
    return {W.Gerador.ArquivoFormatoXML, W.Gerador.ListaDeAlertas.Text()};
}

void Ler(TCTe& CTe, const std::string& Xml) {
    TCTeR R(CTe);
    R.Leitor.Arquivo = Xml;
    ASSERT_TRUE(R.LerXml());
}

class CTeRIdaEVolta : public ::testing::Test {};

TEST_F(CTeRIdaEVolta, EveryFixtureIsWrittenAgainByteForByte) {
    for (size_t i = 0; i < std::size(Fixtures); ++i) {
        const Fixture& f = Fixtures[i];
        SCOPED_TRACE(f.Nome);
        TCTe origem;
        f.Preencher(origem);
        const Escrito primeiro = Escrever(origem);
        if (i < FixturesDoEscritor) {
            EXPECT_EQ(primeiro.Alertas, "");
        }
        for (const char* marca : f.Marcas) EXPECT_NE(primeiro.Xml.find(marca), std::string::npos) << marca;

        TCTe lido;
        Ler(lido, primeiro.Xml);
        const Escrito segundo = Escrever(lido);
        const std::string esperado = f.Esperado ? f.Esperado(primeiro.Xml) : primeiro.Xml;
        if (f.Esperado) {
            EXPECT_NE(esperado, primeiro.Xml) << "the difference is gone: compare whole texts again";
        }
        EXPECT_EQ(segundo.Xml, esperado);
        EXPECT_EQ(segundo.Alertas, primeiro.Alertas);
    }
}

// A document signed for real by the signing facade (libxml2) reads back its signature block, and the model written
// again gives the signed document, with the one difference of spelling above, so its signature still verifies.
TEST_F(CTeRIdaEVolta, DocumentSignedByTheFacadeIsWrittenAgainAsSigned) {
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryOpenSSL);
    ssl.SetArquivoPFX(CertificadoTeste("a1.pfx"));
    ssl.SetSenha(SenhaCertificadoTeste);
    ssl.SetSSLXmlSignLib(xsLibXml2);

    TCTe origem;
    CTe57(origem, mdRodoviario);
    Encher(origem);
    const std::string assinado = ssl.Assinar(Escrever(origem).Xml, "CTe", "infCte");
    ASSERT_NE(assinado.find("<SignatureValue>"), std::string::npos) << assinado;

    TCTe lido;
    Ler(lido, assinado);
    EXPECT_EQ(lido.signature.URI, "#" + lido.infCTe.Id);
    EXPECT_FALSE(lido.signature.X509Certificate.empty());
    const std::string segundo = Escrever(lido).Xml;
    EXPECT_NE(ElementosVaziosCurtosNaAssinatura(assinado), assinado)
        << "the back-end's spelling changed: compare as is";
    EXPECT_EQ(segundo, ElementosVaziosCurtosNaAssinatura(assinado));
    std::string erro;
    EXPECT_TRUE(ssl.VerificarAssinatura(segundo, erro, "infCte")) << erro;
}

// A signed document whose parties in Brazil carry no country (it is optional in the layout), one of them with an
// invalid CNPJ as public samples have, and whose dispatcher abroad holds a CPF, is written again with each party's
// elements as signed, and its signature still verifies.
TEST_F(CTeRIdaEVolta, PartiesOfASignedDocumentAreWrittenAsSigned) {
    TCTe origem;
    CTe57(origem, mdRodoviario);
    origem.dest.CNPJCPF = "99999999999999";
    origem.exped.CNPJCPF = "11144477735";
    origem.exped.enderExped.cPais = 639;
    origem.exped.enderExped.xPais = "ARGENTINA";
    // What this program writes, changed into what other issuers sign: no country in Brazil, a CPF abroad.
    std::string xml = StringReplace(Escrever(origem).Xml, "<cPais>1058</cPais>", "");
    xml = StringReplace(xml, "<exped><CNPJ>00000000000000</CNPJ>", "<exped><CPF>11144477735</CPF>");
    TDFeSSL& ssl = AssinadorTeste();
    const std::string assinado = ssl.Assinar(xml, "CTe", "infCte");
    ASSERT_NE(assinado.find("<SignatureValue>"), std::string::npos) << assinado;

    TCTe lido;
    Ler(lido, assinado);
    const std::string segundo = Escrever(lido).Xml;
    const struct {
        const char* Grupo;
        const char* Documento;
        const char* Pais;
    } partes[] = {
        {"rem", "<CNPJ>11444777000161</CNPJ>", "<UF>SP</UF><xPais>BRASIL</xPais>"},
        {"exped", "<CPF>11144477735</CPF>", "<UF>EX</UF><cPais>0639</cPais><xPais>ARGENTINA</xPais>"},
        {"receb", "<CNPJ>11444777000161</CNPJ>", "<UF>PR</UF><xPais>BRASIL</xPais>"},
        {"dest", "<CNPJ>99999999999999</CNPJ>", "<UF>PR</UF><xPais>BRASIL</xPais>"},
    };
    for (const auto& p : partes) {
        SCOPED_TRACE(p.Grupo);
        const std::string inicio = std::string("<") + p.Grupo + ">";
        const std::string fim = std::string("</") + p.Grupo + ">";
        const std::string assinada = TextoEntreMarcas(assinado, inicio, fim);
        EXPECT_TRUE(assinada.starts_with(p.Documento)) << assinada;
        EXPECT_NE(assinada.find(p.Pais), std::string::npos) << assinada;
        EXPECT_EQ(TextoEntreMarcas(segundo, inicio, fim), assinada);
    }
    EXPECT_EQ(segundo, ElementosVaziosCurtosNaAssinatura(assinado));
    std::string erro;
    EXPECT_TRUE(ssl.VerificarAssinatura(segundo, erro, "infCte")) << erro;
}

// Outcome of reading a damaged text: it reads, or fails with the reader's own errors and their messages.
// Anything else (another exception, a crash, a read out of bounds under the sanitizers) fails the test.
void LerDanificado(const std::string& Xml, const std::string& Caso) {
    TCTe cte;
    TCTeR R(cte);
    R.Leitor.Arquivo = Xml;
    try {
        EXPECT_TRUE(R.LerXml()) << Caso;
    } catch (const EROZuException& e) {
        const std::string m = e.what();
        EXPECT_TRUE(m == "Não encontrei o atributo: Id" || m == "Não encontrei o atributo: versao" ||
                    m.starts_with("mais de um elemento "))
            << Caso << ": " << m;
    } catch (const EConvertError& e) {
        EXPECT_FALSE(std::string(e.what()).empty()) << Caso;
    }
}

TEST_F(CTeRIdaEVolta, CutOrBrokenTextsReadOrFailClearly) {
    // The writer's fixtures and the one with every normal group, cut every few characters, and every few of their
    // markup characters damaged.
    for (size_t i = 0; i <= FixturesDoEscritor; ++i) {
        const Fixture& f = Fixtures[i];
        SCOPED_TRACE(f.Nome);
        TCTe origem;
        f.Preencher(origem);
        const std::string xml = Escrever(origem).Xml;
        for (size_t n = 0; n <= xml.size(); n += 17) LerDanificado(xml.substr(0, n), "cut at " + std::to_string(n));
        // A markup character replaced or removed: groups without their end, tags run together.
        int marcas = 0;
        for (size_t p = 0; p < xml.size(); ++p) {
            if ((xml[p] != '<' && xml[p] != '>' && xml[p] != '/') || ++marcas % 9 != 0) continue;
            std::string trocado = xml;
            trocado[p] = xml[p] == '<' ? '>' : '<';
            LerDanificado(trocado, "swapped at " + std::to_string(p));
            LerDanificado(xml.substr(0, p) + xml.substr(p + 1), "removed at " + std::to_string(p));
        }
    }
}

TEST_F(CTeRIdaEVolta, BadValuesInTheContentFailNamingTheText) {
    TCTe origem;
    CTe57(origem, mdRodoviario);
    Encher(origem);
    const std::string xml = Escrever(origem).Xml;

    struct Caso {
        const char* De;
        const char* Para;
        const char* Mensagem;
    };
    const Caso casos[] = {
        {"<cUnid>03</cUnid>", "<cUnid>kg</cUnid>",
         "Não foi possível converter o texto 'kg' da tag cUnid em número inteiro"},
        {"<cUnid>03</cUnid>", "<cUnid></cUnid>",
         "Não foi possível converter o texto '' da tag cUnid em número inteiro"},
        {"<cUnid>03</cUnid>", "<cUnid>256</cUnid>",
         "Não foi possível converter o texto '256' da tag cUnid em unidade de medida"},
        {"<dPrev>2023-03-11</dPrev>", "<dPrev>2023-03-1x</dPrev>", "'2023-03-1x' não é uma data ou hora válida"},
        {"<dVenc>2023-05-09</dVenc>", "<dVenc>09/05</dVenc>", "'09/05' não é uma data ou hora válida"},
    };
    for (const Caso& c : casos) {
        std::string quebrado = xml;
        const size_t p = quebrado.find(c.De);
        ASSERT_NE(p, std::string::npos) << c.De;
        quebrado.replace(p, std::string(c.De).size(), c.Para);
        TCTe cte;
        TCTeR R(cte);
        R.Leitor.Arquivo = quebrado;
        try {
            R.LerXml();
            ADD_FAILURE() << c.Para;
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), c.Mensagem);
        }
        EXPECT_EQ(cte.emit.xNome, origem.emit.xNome) << "the groups before the failing field stay read";
    }
}

}  // namespace

}  // namespace pcte_cte_r_idavolta_test
