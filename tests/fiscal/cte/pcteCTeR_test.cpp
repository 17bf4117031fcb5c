#include "fiscal/cte/pcteCTeR.h"

#include <gtest/gtest.h>

#include <fstream>
#include <locale>
#include <sstream>
#include <string>

#include "TestPaths.h"
#include "fiscal/xml/DateTime.h"
#include "fiscal/xml/ROZuException.h"

using namespace cte;

namespace {

const std::string Chave = "35230312345678000199570010000000011000000010";

// A bare CT-e around the given groups of infCte.
std::string Documento(const std::string& Grupos, const std::string& Versao = "3.00") {
    return "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte versao=\"" + Versao + "\" Id=\"CTe" + Chave +
           "\">" + Grupos + "</infCte></CTe>";
}

// The smallest ide that reads without failing, with extra fields or groups inside it.
std::string Ide(const std::string& Resto = "") {
    return "<ide><cUF>35</cUF><cCT>00000001</cCT><CFOP>6353</CFOP><mod>57</mod>" + Resto + "</ide>";
}

void Ler(TCTe& CTe, const std::string& Xml) {
    TCTeR leitor(CTe);
    leitor.Leitor.Arquivo = Xml;
    ASSERT_TRUE(leitor.LerXml());
}

std::string LerDados(const std::string& Nome) {
    std::ifstream f(PastaFontes() + "/tests/fiscal/cte/data/" + Nome, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Decimal comma, as Brazilian regional settings have it.
struct VirgulaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

class LocaleBrasileiro {
public:
    LocaleBrasileiro() : anterior_(std::locale::global(std::locale(std::locale::classic(), new VirgulaDecimal))) {}
    ~LocaleBrasileiro() { std::locale::global(anterior_); }

private:
    std::locale anterior_;
};

// ---------------------------------------------------------------------------------------------------------------
// Entry: Id and version.

struct FalhaEntrada {
    const char* Xml;
    const char* Mensagem;
    const char* IdLido;
    double VersaoLida;
};

TEST(TCTeR_Entrada, IdOuVersaoAusentesFalham) {
    const FalhaEntrada casos[] = {
        {"<CTe><infCte versao=\"3.00\" Id=\"CTe\"><ide/></infCte></CTe>", "Não encontrei o atributo: Id", "CTe", 0},
        {"<CTe><infCte versao=\"3.00\"><ide/></infCte></CTe>", "Não encontrei o atributo: Id", "", 0},
        {"<CTe><infCte versao=\"x\" Id=\"CTe35\"></infCte></CTe>", "Não encontrei o atributo: versao", "CTe35", -1},
        {"<CTe><infCte Id=\"CTe35\"></infCte></CTe>", "Não encontrei o atributo: versao", "CTe35", -1},
        {"<CTe><infCte versao=\"-1\" Id=\"CTe35\"></infCte></CTe>", "Não encontrei o atributo: versao", "CTe35", -1},
    };
    for (const FalhaEntrada& c : casos) {
        TCTe cte;
        cte.ide.nCT = 77;
        TCTeR leitor(cte);
        leitor.Leitor.Arquivo = c.Xml;
        try {
            leitor.LerXml();
            ADD_FAILURE() << c.Xml;
        } catch (const VIVOvOVaRuruvizir&) {
            ADD_FAILURE() << "not the component's exception: " << c.Xml;
        } catch (const EROZuException& e) {
            EXPECT_EQ(c.Mensagem, std::string(e.what())) << c.Xml;
        }
        EXPECT_EQ(c.IdLido, cte.infCTe.Id) << c.Xml;
        EXPECT_EQ(c.VersaoLida, cte.infCTe.versao) << c.Xml;
        EXPECT_EQ(77, cte.ide.nCT) << "nothing else is read: " << c.Xml;
    }
}

TEST(TCTeR_Entrada, VersaoComPontoOuVirgulaEmQualquerLocale) {
    LocaleBrasileiro brasil;
    const std::pair<const char*, double> casos[] = {{"3.00", 3.0}, {"3,00", 3.0}, {" 2.00 ", 2.0}, {"1.04", 1.04}};
    for (const auto& [texto, versao] : casos) {
        TCTe cte;
        Ler(cte, Documento("", texto));
        EXPECT_DOUBLE_EQ(versao, cte.infCTe.versao) << texto;
        EXPECT_EQ("CTe" + Chave, cte.infCTe.Id);
    }
}

TEST(TCTeR_Entrada, CamposInteirosObrigatoriosFalhamNomeandoOTexto) {
    struct Caso {
        const char* Ide;
        const char* Trecho;  // what the message must name
    };
    const Caso casos[] = {
        {"<ide><cUF>35</cUF><CFOP>6353</CFOP><mod>57</mod></ide>", "''"},
        {"<ide><cUF>35</cUF><cCT>12a</cCT><CFOP>6353</CFOP><mod>57</mod></ide>", "'12a'"},
        {"<ide><cUF>35</cUF><cCT>1</cCT><CFOP></CFOP><mod>57</mod></ide>", "CFOP"},
        {"<ide><cUF>35</cUF><cCT>1</cCT><CFOP>6353</CFOP><mod>5.7</mod></ide>", "'5.7'"},
        {"<ide><cUF>35</cUF><cCT>99999999999</cCT><CFOP>6353</CFOP><mod>57</mod></ide>", "'99999999999'"},
    };
    for (const Caso& c : casos) {
        TCTe cte;
        TCTeR leitor(cte);
        leitor.Leitor.Arquivo = Documento(c.Ide);
        try {
            leitor.LerXml();
            ADD_FAILURE() << c.Ide;
        } catch (const EConvertError& e) {
            EXPECT_NE(std::string::npos, std::string(e.what()).find(c.Trecho)) << e.what();
        }
        EXPECT_EQ(35, cte.ide.cUF) << "fields before the failing one stay read: " << c.Ide;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Processed document and protocol.

TEST(TCTeR_Processado, LeVersaoDoInfCteEOProtocoloComSeuId) {
    TCTe cte;
    Ler(cte, LerDados("cteProc_rodoviario.xml"));
    EXPECT_DOUBLE_EQ(3.0, cte.infCTe.versao) << "the root's 4.00 comes first but does not count";
    EXPECT_EQ("CTe" + Chave, cte.infCTe.Id);

    const TProcCTe& p = cte.procCTe;
    EXPECT_EQ("CTe135230000000001", p.Id);
    EXPECT_EQ("3.00", p.Versao);
    EXPECT_EQ(taHomologacao, p.tpAmb);
    EXPECT_EQ("SP-CTe-2023", p.verAplic);
    EXPECT_EQ(Chave, p.chCTe);
    EXPECT_EQ(EncodeDateTime(2023, 3, 15, 10, 21, 0), p.dhRecbto);
    EXPECT_EQ("135230000000001", p.nProt);
    EXPECT_EQ("q1w2e3r4t5y6u7i8o9p0AAAAAAA=", p.digVal);
    EXPECT_EQ(100, p.cStat);
    EXPECT_EQ("Autorizado o uso do CT-e", p.xMotivo);
    EXPECT_EQ(0, p.cMsg);
    EXPECT_EQ("", p.xMsg);
}

TEST(TCTeR_Processado, DocumentoSemProtocoloDeixaOProtocoloComoEstava) {
    TCTe cte;
    cte.procCTe.Id = "ID1";
    cte.procCTe.Versao = "3.00";
    cte.procCTe.nProt = "135";
    cte.procCTe.cStat = 100;
    Ler(cte, Documento(Ide()));
    EXPECT_EQ("ID1", cte.procCTe.Id);
    EXPECT_EQ("3.00", cte.procCTe.Versao);
    EXPECT_EQ("135", cte.procCTe.nProt);
    EXPECT_EQ(100, cte.procCTe.cStat);
}

TEST(TCTeR_Processado, ProtocoloSemIdDeixaOIdVazio) {
    TCTe cte;
    cte.procCTe.Id = "velho";
    Ler(cte, Documento(Ide()) + "<protCTe versao=\"3.00\"><infProt><cStat>100</cStat></infProt></protCTe>");
    EXPECT_EQ("", cte.procCTe.Id);
    EXPECT_EQ("3.00", cte.procCTe.Versao);
    EXPECT_EQ(100, cte.procCTe.cStat);
}

// ---------------------------------------------------------------------------------------------------------------
// Identification.

TEST(TCTeR_Ide, CamposDoDocumentoCompleto) {
    TCTe cte;
    Ler(cte, LerDados("cteProc_rodoviario.xml"));
    const TIde& ide = cte.ide;
    EXPECT_EQ(35, ide.cUF);
    EXPECT_EQ(1, ide.cCT);
    EXPECT_EQ(6353, ide.CFOP);
    EXPECT_EQ("PRESTAÇÃO DE SERVIÇO", ide.natOp);
    EXPECT_EQ(57, ide.modelo);
    EXPECT_EQ(1, ide.serie);
    EXPECT_EQ(1, ide.nCT);
    EXPECT_EQ(EncodeDateTime(2023, 3, 15, 10, 20, 30), ide.dhEmi) << "the offset is ignored";
    EXPECT_EQ(tiRetrato, ide.tpImp);
    EXPECT_EQ(teNormal, ide.tpEmis);
    EXPECT_EQ(taHomologacao, ide.tpAmb);
    EXPECT_EQ(tcNormal, ide.tpCTe);
    EXPECT_EQ("TALVI 1.0", ide.verProc);
    EXPECT_EQ(3550308, ide.cMunEnv);
    EXPECT_EQ("SP", ide.UFEnv);
    EXPECT_EQ(mdRodoviario, ide.modal);
    EXPECT_EQ(4106902, ide.cMunFim);
    EXPECT_EQ("CURITIBA", ide.xMunFim);
    EXPECT_EQ(rtNao, ide.retira);
    EXPECT_EQ(inNaoContribuinte, ide.indIEToma);
    EXPECT_EQ(tiNao, ide.indGlobalizado);
    EXPECT_EQ(tmRemetente, ide.toma03.Toma);
    EXPECT_EQ(0, ide.dhCont);
}

TEST(TCTeR_Ide, IndicadorGlobalizadoEFormaDePagamentoPorVersao) {
    struct Caso {
        const char* Versao;
        const char* Campos;
        TIndicador Globalizado;  // the model starts with tiSim here
        TpcteFormaPagamento FormaPagamento;  // the model starts with fpOutros here
    };
    const Caso casos[] = {
        {"3.00", "", tiNao, fpOutros},
        {"3.00", "<indGlobalizado>0</indGlobalizado>", tiNao, fpOutros},
        {"3.00", "<indGlobalizado>1</indGlobalizado><forPag>1</forPag>", tiSim, fpOutros},
        {"2.00", "<indGlobalizado>0</indGlobalizado><forPag>1</forPag>", tiSim, fpAPagar},
        {"2.00", "<forPag>7</forPag>", tiSim, fpPago},
    };
    for (const Caso& c : casos) {
        TCTe cte;
        cte.ide.indGlobalizado = tiSim;
        cte.ide.forPag = fpOutros;
        Ler(cte, Documento(Ide(c.Campos), c.Versao));
        EXPECT_EQ(c.Globalizado, cte.ide.indGlobalizado) << c.Versao << " " << c.Campos;
        EXPECT_EQ(c.FormaPagamento, cte.ide.forPag) << c.Versao << " " << c.Campos;
    }
}

TEST(TCTeR_Ide, CodigosDesconhecidosDaoOPrimeiroValorDaTabela) {
    TCTe cte;
    cte.ide.tpImp = tiPaisagem;
    cte.ide.modal = mdAereo;
    cte.ide.tpServ = tsMultimodal;
    cte.ide.retira = rtNao;
    Ler(cte, Documento(Ide("<tpImp>9</tpImp><modal>77</modal><tpServ>5</tpServ>")));
    EXPECT_EQ(tiSemGeracao, cte.ide.tpImp);
    EXPECT_EQ(mdRodoviario, cte.ide.modal);
    EXPECT_EQ(tsNormal, cte.ide.tpServ);
    EXPECT_EQ(rtSim, cte.ide.retira) << "an absent code gives the fallback too";
}

TEST(TCTeR_Ide, PercursoContingenciaEGTVe) {
    TCTe cte;
    cte.ide.infPercurso.New().UFPer = "XX";
    Ler(cte, Documento(Ide("<tpEmis>5</tpEmis><dhCont>2023-01-02T03:04:05-02:00</dhCont><xJust>Sem rede</xJust>"
                           "<dhSaidaOrig>2023-01-03T08:00:00-03:00</dhSaidaOrig>"
                           "<infPercurso><UFPer>PR</UFPer></infPercurso><infPercurso><UFPer>SC</UFPer></infPercurso>")));
    EXPECT_EQ(EncodeDateTime(2023, 1, 2, 3, 4, 5), cte.ide.dhCont);
    EXPECT_EQ("Sem rede", cte.ide.xJust);
    EXPECT_EQ(EncodeDateTime(2023, 1, 3, 8, 0, 0), cte.ide.dhSaidaOrig);
    ASSERT_EQ(2, cte.ide.infPercurso.Count());
    EXPECT_EQ("PR", cte.ide.infPercurso[0].UFPer);
    EXPECT_EQ("SC", cte.ide.infPercurso[1].UFPer);
}

TEST(TCTeR_Ide, DocumentoSemIdeNaoTocaAIdentificacao) {
    TCTe cte;
    cte.ide.cCT = 5;
    cte.ide.toma03.Toma = tmExpedidor;
    cte.ide.toma4.xNome = "OUTRO";
    Ler(cte, Documento("<compl/>"));
    EXPECT_EQ(5, cte.ide.cCT);
    EXPECT_EQ(tmExpedidor, cte.ide.toma03.Toma);
    EXPECT_EQ("OUTRO", cte.ide.toma4.xNome);
}

// ---------------------------------------------------------------------------------------------------------------
// Payers.

TEST(TCTeR_Tomador, GruposDoTomadorPorNome) {
    struct Caso {
        const char* Grupos;
        TpcteTomador Toma03;
        TpcteTomador Toma4;  // the model starts with tmExpedidor in both
    };
    const Caso casos[] = {
        {"<toma3><toma>3</toma></toma3>", tmDestinatario, tmExpedidor},
        {"<toma03><toma>2</toma></toma03>", tmRecebedor, tmExpedidor},
        {"<toma><toma>2</toma></toma>", tmRecebedor, tmExpedidor},  // payer group of a GTV-e
        {"<toma3><toma>9</toma></toma3>", tmRemetente, tmExpedidor},
        {"<toma4><toma>4</toma><CNPJ>1</CNPJ><xNome>X</xNome></toma4>", tmOutros, tmOutros},
        {"<tomaTerceiro><toma>4</toma><xNome>X</xNome></tomaTerceiro>", tmOutros, tmOutros},
        {"", tmExpedidor, tmExpedidor},
    };
    for (const Caso& c : casos) {
        TCTe cte;
        cte.ide.toma03.Toma = tmExpedidor;
        cte.ide.toma4.toma = tmExpedidor;
        Ler(cte, Documento(Ide(c.Grupos)));
        EXPECT_EQ(c.Toma03, cte.ide.toma03.Toma) << c.Grupos;
        EXPECT_EQ(c.Toma4, cte.ide.toma4.toma) << c.Grupos;
    }
}

TEST(TCTeR_Tomador, OutroTomadorComEndereco) {
    TCTe cte;
    cte.ide.toma4.xFant = "velho";
    Ler(cte, Documento(Ide("<toma4><toma>4</toma><CPF>12345678909</CPF><IE>ISENTO</IE><xNome>JOSE &amp; CIA</xNome>"
                           "<fone>4133334444</fone><enderToma><xLgr>RUA A</xLgr><nro>1</nro><xBairro>B</xBairro>"
                           "<cMun>4106902</cMun><xMun>CURITIBA</xMun><CEP>80000000</CEP><UF>PR</UF>"
                           "<cPais>1058</cPais><xPais>BRASIL</xPais></enderToma><email>j@example.com</email></toma4>")));
    const TToma4& t = cte.ide.toma4;
    EXPECT_EQ("12345678909", t.CNPJCPF);
    EXPECT_EQ("ISENTO", t.IE);
    EXPECT_EQ("JOSE & CIA", t.xNome);
    EXPECT_EQ("", t.xFant) << "a present group overwrites absent fields";
    EXPECT_EQ("4133334444", t.fone);
    EXPECT_EQ("j@example.com", t.email);
    EXPECT_EQ("RUA A", t.enderToma.xLgr);
    EXPECT_EQ(4106902, t.enderToma.cMun);
    EXPECT_EQ(80000000, t.enderToma.CEP);
    EXPECT_EQ(1058, t.enderToma.cPais);
    EXPECT_EQ("BRASIL", t.enderToma.xPais);
}

TEST(TCTeR_Tomador, TomaDoCTeOSEOPrimeiroTomaDoDocumento) {
    // A CT-e OS carries its payer beside ide.
    TCTe os;
    Ler(os, Documento(Ide() + "<toma><CNPJ>11222333000181</CNPJ><IE>123</IE><xNome>TOMADOR OS</xNome>"
                              "<enderToma><xLgr>RUA B</xLgr><cMun>3550308</cMun></enderToma></toma>"));
    EXPECT_EQ("11222333000181", os.toma.CNPJCPF);
    EXPECT_EQ("TOMADOR OS", os.toma.xNome);
    EXPECT_EQ("RUA B", os.toma.enderToma.xLgr);
    EXPECT_EQ(3550308, os.toma.enderToma.cMun);

    // In a CT-e the first toma element is the payer code inside ide: the texts empty, the address stays.
    TCTe cte;
    cte.toma.xNome = "VELHO";
    cte.toma.IE = "1";
    cte.toma.enderToma.xLgr = "RUA VELHA";
    Ler(cte, Documento(Ide("<toma3><toma>0</toma></toma3>")));
    EXPECT_EQ("", cte.toma.xNome);
    EXPECT_EQ("", cte.toma.IE);
    EXPECT_EQ("RUA VELHA", cte.toma.enderToma.xLgr);

    // Below 3.00 the payer group of a CT-e OS is not looked for.
    TCTe antigo;
    antigo.toma.xNome = "VELHO";
    Ler(antigo, Documento(Ide() + "<toma><xNome>NOVO</xNome></toma>", "2.00"));
    EXPECT_EQ("VELHO", antigo.toma.xNome);
}

}  // namespace
