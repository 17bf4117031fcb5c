#include <functional>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "DACTEGravador.h"
#include "EsquemaFixture.h"
#include "RegistroCTeFixture.h"
#include "Schemas.h"
#include "TestCertificates.h"
#include "TestPaths.h"
#include "app/base/ComponentesFiscais.h"
#include "app/base/GravacoesCTe.h"
#include "app/base/LinhaQuebravel.h"
#include "app/base/RadioGroup.h"
#include "app/cte/registro/ModeloCTe.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "fiscal/xml/ROZuDFeUtil.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"
#include "print/FerramentasPdf.h"

namespace {

constexpr const char* ZeroFrete = "Valor total do FRETE ou Liquido nao pode ficar zerado, corrija antes de enviar";

// The house number takes ten digits, zeros in front; a longer one stays.
TEST(NumeroCTe, PreenchidoComZeros) {
    const std::pair<const char*, const char*> casos[] = {{"12", "0000000012"},
                                                         {"S/N", "0000000000"},
                                                         {"", "0000000000"},
                                                         {"123456789012", "123456789012"},
                                                         {"1.234-A", "0000001234"}};
    for (const auto& [numero, esperado] : casos) {
        SCOPED_TRACE(numero);
        EXPECT_EQ(NumeroPreenchido(numero), esperado);
    }
}

// A missing or malformed number is named as the clerk knows it, with where to fill it in.
TEST(NumeroCTe, FaltaOuErroNomeiaODadoParaOUsuario) {
    const TNumeroCTe municipio{"Código do município da empresa", "o cadastro da empresa"};
    const std::pair<std::string, std::string> casos[] = {
        {"31062-00", "Código do município da empresa: '31062-00' não é um número inteiro válido"},
        {"", "Código do município da empresa não informado: preencha o cadastro da empresa"},
        {"  ", "Código do município da empresa não informado: preencha o cadastro da empresa"},
    };
    for (const auto& [texto, mensagem] : casos) {
        try {
            TextoInteiro(texto, municipio);
            ADD_FAILURE() << "no conversion error for '" << texto << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.what(), mensagem);
        }
    }
    EXPECT_EQ(TextoInteiro("3106200", municipio), 3106200);
}

// The record 8 of the company "EMPRESA" with two invoice lines, as a save leaves it, the settings lists filled and
// the CT-e component printing through a recording component.
class EmissaoCTe : public RegistroCTe {
protected:
    EmissaoCTe() {
        J().PreencherListasCharset();
        J().PreencherListasComponentes();
        empresas_.Conexao().Executar(
            "UPDATE `empresa` SET `InscEstadual` = '0623079040081', `Fantasia` = 'Empresa Ação', "
            "`Endereco` = 'Rua Ação', `Num` = '100', `Complemento` = 'Sala 1', `Bairro` = 'Centro', "
            "`Codcidade` = '3106200', `Cidade` = ' Belo Horizonte ', `Cep` = '30130000', `Banco` = ?",
            {QString::fromStdString(banco_.Nome())});
        modulo_.DataSet("tblempresa").Refresh();
        J().ROZuCTe1().SetDACTE(&gravador_);
    }
    ~EmissaoCTe() override { J().ROZuCTe1().SetDACTE(&J().ROZuCTeDACTeRL1()); }

    static TColunas Linha(const char* Destinatario, const char* Ie, const char* Cidade) {
        return {
            {"XPED", Destinatario},         {"NITEMPED", Ie},    {"Descprod", QString::fromUtf8("Destinatário Ação")},
            {"INFO_FCI", "Rua do Destino"}, {"INDTOT", "S/N"},   {"CodBarra", "Bairro Novo"},
            {"Referencia", Cidade},         {"FCI", "Contagem"}, {"Modbc", "MG"},
            {"ICMSSN500", "32040-000"}};
    }
    void NovoRegistroEmissao(const TColunas& Colunas, const std::vector<TColunas>& Linhas = {},
                             const std::string& Numero = "8") {
        TColunas colunas = {{"Cfop", "5353"},
                            {"NaturezaOp", "5353 Prestação"},
                            {"Serie", "1"},
                            {"Campo4", "Remetente"},
                            {"REPRES_PED", "0 - Normal"},
                            {"Endereco", "Rua A"},
                            {"Num", "12"},
                            {"Bairro/Distrito", "Centro"},
                            {"Cep", "30130000"},
                            {"Campo2", "12345678"},
                            {"PesoBruto", "10,5"},
                            {"Quantidade", "3"},
                            {"ValorTotalNOTA", 123.456},
                            {"ValorTotalProdutos", 123.456},
                            {"BaseCalcICMS", 100.0},
                            {"ValorICMS", 12.004},
                            {"ALIQICMS", "12,5"},
                            {"VL_NT", 1000.0},
                            {"OPCIONAL", "Obs Ação"},
                            {"FretePorConta", "0"}};
        for (const auto& c : Colunas) colunas.push_back(c);
        NovoRegistro(Numero, colunas,
                     Linhas.empty() ? std::vector<TColunas>{Linha("11222333000181", "0623079040081", "3118601"),
                                                            Linha("99888777000166", "", "3106200")}
                                    : Linhas);
        J().codmunnormal = "3106200";
        J().cidadenormal = "Belo Horizonte";
        J().ufnormal = "MG";
    }
    cte::TCTe& Modelo() { return J().ROZuCTe1().Conhecimentos().Items(0).CTe; }
    // The model signed with the test certificate.
    std::string XmlAssinado() {
        auto& config = J().ROZuCTe1().Configuracoes();
        config.Certificados().SetArquivoPFX(CertificadoTeste("a1.pfx"));
        config.Certificados().SetSenha(SenhaCertificadoTeste);
        config.Geral().SetSSLCryptLib(cryOpenSSL);
        config.Geral().SetSSLXmlSignLib(xsLibXml2);
        auto& documento = J().ROZuCTe1().Conhecimentos().Items(0);
        documento.Assinar();
        return documento.XMLAssinado();
    }
    static std::string ErrosDoCTe(const std::string& Xml) {
        return ErrosDeEsquema(ExtrairDocumentoXML(Xml, "CTe", cte::NAME_SPACE_CTE),
                              "PL_CTe_300a_NT2022.001/cte_v3.00.xsd");
    }

    TDACTEGravador gravador_;
};

// The model of a record with two lines, signed with the test certificate, is a valid CT-e 3.00 with the values of
// the record, the lines and the company row.
TEST_F(EmissaoCTe, ModeloDoRegistroValidaNoEsquema) {
    if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    NovoRegistroEmissao({});
    Itens().Last();  // the final city comes from the first line all the same
    ASSERT_TRUE(J().GerarModeloCTe());
    ASSERT_EQ(J().ROZuCTe1().Conhecimentos().Count(), 1);
    const cte::TCTe& m = Modelo();
    EXPECT_EQ(m.ide.cCT, CodigoNumericoDoNumero(8));
    EXPECT_EQ(m.ide.nCT, 8);
    EXPECT_EQ(m.ide.verProc, "3.0");
    EXPECT_EQ(m.ide.dhEmi, EncodeDate(2030, 9, 30));
    EXPECT_EQ(m.ide.cMunIni, 3106200);
    EXPECT_EQ(m.ide.cMunFim, 3118601);
    EXPECT_EQ(m.ide.xMunEnv, "Belo Horizonte");
    EXPECT_EQ(m.rem.enderReme.nro, "0000000012");
    EXPECT_EQ(m.dest.enderDest.nro, "0000000000");
    EXPECT_EQ(m.dest.enderDest.CEP, 32040000);
    EXPECT_DOUBLE_EQ(m.vPrest.vTPrest, 123.46);
    EXPECT_DOUBLE_EQ(m.vPrest.vRec, 123.46);
    EXPECT_DOUBLE_EQ(m.imp.ICMSUFFim.vBCUFFim, 123.456);
    EXPECT_DOUBLE_EQ(m.imp.ICMSUFFim.pICMSInter, 12.5);
    EXPECT_EQ(m.imp.ICMS.SituTrib, cst90);
    EXPECT_DOUBLE_EQ(m.imp.ICMS.ICMS90.vBC, 100);
    EXPECT_DOUBLE_EQ(m.imp.ICMS.ICMS90.vICMS, 12);
    EXPECT_EQ(m.infCTeNorm.infCarga.proPred, "Diversos");
    ASSERT_EQ(m.infCTeNorm.infCarga.infQ.Count(), 2);
    EXPECT_EQ(m.infCTeNorm.infCarga.infQ[0].tpMed, "Peso Bruto");
    EXPECT_DOUBLE_EQ(m.infCTeNorm.infCarga.infQ[0].qCarga, 10.5);
    EXPECT_EQ(m.infCTeNorm.infCarga.infQ[1].tpMed, "Unidade");
    EXPECT_DOUBLE_EQ(m.infCTeNorm.infCarga.infQ[1].qCarga, 3);
    ASSERT_EQ(m.infCTeNorm.infDoc.infNFe.Count(), 2);
    EXPECT_EQ(m.infCTeNorm.infDoc.infNFe[0].chave, "31300912345678000195570010000000000000000001");
    EXPECT_EQ(m.infCTeNorm.infDoc.infNFe[1].chave, "31300912345678000195570010000000000000000002");
    EXPECT_EQ(m.compl_.xObs, "Obs Ação");

    const std::string xml = XmlAssinado();
    EXPECT_EQ(ErrosDoCTe(xml), "");
    EXPECT_NE(xml.find("<vTPrest>123.46</vTPrest>"), std::string::npos);
    EXPECT_NE(xml.find("<dhEmi>2030-09-30T00:00:00"), std::string::npos);
}

// What a record's column the authorized document does not carry holds never changes the document: each such column
// of the record, set to a value of its kind, leaves the model's XML as it was. ("Recebedor", the sender's e-mail in the
// XML, is still saved on an authorized record: the mails go to it, and the XML keeps the one it was signed with.)
TEST_F(EmissaoCTe, ColunasForaDoDocumentoNaoMudamOXml) {
    const auto xml = [&] {
        if (!J().GerarModeloCTe()) return std::string("(no model)");
        return J().ROZuCTe1().Conhecimentos().Items(0).GerarXML();
    };
    // The payer among the parties, and another party (whose own data the document then carries).
    for (const char* tomador : {"Remetente", "Outros"}) {
        SCOPED_TRACE(tomador);
        Executar("DELETE FROM notassai");
        Executar("DELETE FROM itensnota");
        NovoRegistroEmissao({{"Campo4", tomador}, {"Fantasia", "Fantasia Ação"}, {"Fone/Fax", "3133334444"}});
        const std::string base = xml();
        ASSERT_NE(base, "(no model)");
        Nota().Cancel();
        int colunas = 0;
        for (const TFieldDef& campo : Nota().FieldDefs()) {
            if (ColunaDoDocumentoCTe(campo.Nome) || SameText(campo.Nome, "Recebedor")) continue;
            SCOPED_TRACE(campo.Nome);
            ++colunas;
            Nota().Edit();
            TField f = Nota().FieldByName(campo.Nome);
            switch (campo.Tipo) {
                case TTipoCampo::ftDate:
                case TTipoCampo::ftDateTime:
                    f.SetAsDateTime(EncodeDate(2031, 1, 2));
                    break;
                case TTipoCampo::ftTime:
                    f.SetAsDateTime(EncodeTime(1, 2, 3, 0));
                    break;
                case TTipoCampo::ftString:
                case TTipoCampo::ftMemo:
                    f.SetAsString(campo.Tamanho == 1 ? "9" : "9 Ação");
                    break;
                default:
                    f.SetAsFloat(7);
            }
            EXPECT_EQ(xml(), base);
            Nota().Cancel();
        }
        EXPECT_GT(colunas, 60);
    }
}

// A recipient abroad, as "Carregar Xmls" leaves its line, makes an export CT-e: its foreign identification kept in
// the model and printed as it stands on the DACTE, the layout's CNPJ of zeros in the XML whatever the digits of that
// identification (an Argentine CUIT may pass the CPF check, a 14-digit foreign number the CNPJ check), city
// "EXTERIOR" 9999999, state "EX" and the country of the NF-e; a Brazilian company, the control, keeps its CNPJ, city
// and BRASIL.
TEST_F(EmissaoCTe, DestinatarioNoExterior) {
    if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    const struct {
        const char* Nome;
        const char* Documento;
        bool Exterior;
        const char* Modelo;     // the recipient's document in the model
        const char* Xml;        // its identification in the XML
        const char* Impresso;   // on the DACTE
        const char* Mascarado;  // what the DACTE must not print
    } casos[] = {
        {"empresa", "11222333000181", false, "11222333000181", "<CNPJ>11222333000181</CNPJ>", "11.222.333/0001-81",
         nullptr},
        {"exterior com CUIT que passa na conferência do CPF", "30807521981", true, "30807521981",
         "<CNPJ>00000000000000</CNPJ>", "30807521981", "308.075.219-81"},
        {"exterior com CUIT que não passa na conferência do CPF", "20123456786", true, "20123456786",
         "<CNPJ>00000000000000</CNPJ>", "20123456786", "201.234.567-86"},
        {"exterior com número que passa na conferência do CNPJ", "11444777000161", true, "11444777000161",
         "<CNPJ>00000000000000</CNPJ>", "11444777000161", "11.444.777/0001-61"},
        {"exterior com identificação alfanumérica", "AR20123456789", true, "AR20123456789",
         "<CNPJ>00000000000000</CNPJ>", "AR20123456789", "201.234.567-89"},
        {"exterior sem identificação", "99999999000000", true, "", "<CNPJ>00000000000000</CNPJ>", nullptr,
         "99.999.999/0000-00"},
    };
    TComServicoGravador impressao;
    int numero = 8;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nome);
        TColunas linha = Linha(c.Documento, c.Exterior ? "" : "0623079040081", c.Exterior ? "9999999" : "3118601");
        if (c.Exterior)
            for (const auto& [coluna, valor] : TColunas{{"FCI", "EXTERIOR"},
                                                        {"Modbc", "EX"},
                                                        {"ICMSSN500", ""},
                                                        {ColunaCodigoPaisDestinatario, "639"},
                                                        {ColunaNomePaisDestinatario, "ARGENTINA"}})
                linha.emplace_back(coluna, valor);
        NovoRegistroEmissao({}, {linha}, std::to_string(numero++));
        ASSERT_TRUE(J().GerarModeloCTe());
        const cte::TDest& d = Modelo().dest;
        EXPECT_EQ(d.CNPJCPF, c.Modelo);
        EXPECT_EQ(d.enderDest.cMun, c.Exterior ? 9999999 : 3118601);
        EXPECT_EQ(d.enderDest.xMun, c.Exterior ? "EXTERIOR" : "Contagem");
        EXPECT_EQ(d.enderDest.UF, c.Exterior ? "EX" : "MG");
        EXPECT_EQ(d.enderDest.cPais, c.Exterior ? 639 : 1058);
        EXPECT_EQ(d.enderDest.xPais, c.Exterior ? "ARGENTINA" : "BRASIL");

        const std::string xml = XmlAssinado();
        EXPECT_EQ(ErrosDoCTe(xml), "");
        const std::string dest = xml.substr(xml.find("<dest>"), xml.find("</dest>") - xml.find("<dest>"));
        EXPECT_NE(dest.find(c.Xml), std::string::npos) << dest;
        EXPECT_EQ(dest.find("<CPF>"), std::string::npos) << dest;
        EXPECT_NE(dest.find(c.Exterior ? "<cMun>9999999</cMun><xMun>EXTERIOR</xMun>" : "<cMun>3118601</cMun>"),
                  std::string::npos)
            << dest;
        EXPECT_NE(dest.find(c.Exterior ? "<UF>EX</UF><cPais>0639</cPais><xPais>ARGENTINA</xPais>"
                                       : "<UF>MG</UF><cPais>1058</cPais><xPais>BRASIL</xPais>"),
                  std::string::npos)
            << dest;

        auto& dacte = J().ROZuCTeDACTeRL1();
        dacte.SetNomeDocumento(PastaTemporariaTeste() + "/dacte.pdf");
        dacte.ImprimirDACTePDF(&Modelo());
        std::string texto = TextoPdf(dacte.GetArquivoPDF());
        std::erase_if(texto, [](char ch) { return ch == ' ' || ch == '\n'; });
        if (c.Impresso) {
            EXPECT_NE(texto.find(std::string("CNPJ/CPF") + c.Impresso), std::string::npos) << texto;
        }
        if (c.Mascarado) {
            EXPECT_EQ(texto.find(c.Mascarado), std::string::npos) << texto;
        }
        if (c.Exterior) {
            EXPECT_NE(texto.find("ARGENTINA"), std::string::npos);
        }
        Nota().Cancel();
    }
}

// A zero freight or net value stops before the settings are applied.
TEST_F(EmissaoCTe, FreteZeradoPara) {
    const std::pair<double, double> casos[] = {{0, 5}, {5, 0}};
    for (const auto& [total, liquido] : casos) {
        SCOPED_TRACE(total);
        NovoRegistroEmissao({{"ValorTotalNOTA", total}, {"ValorTotalProdutos", liquido}});
        J().ROZuCTe1().Configuracoes().WebServices().SetUF("SP");
        J().cbUF->setCurrentText("MG");
        prompter_.EsperarMensagem(ZeroFrete);
        EXPECT_FALSE(J().GerarModeloCTe());
        EXPECT_EQ(J().ROZuCTe1().Configuracoes().WebServices().UF(), "SP");
        EXPECT_EQ(Nota().State(), TDataSetState::dsBrowse);
        Nota().Cancel();
    }
}

TEST_F(EmissaoCTe, BairroDoDestinatarioIncompleto) {
    TColunas linha = Linha("11222333000181", "0623079040081", "3118601");
    linha.emplace_back("CodBarra", "AB");
    NovoRegistroEmissao({}, {linha});
    prompter_.EsperarMensagem("O endereço do DESTINATARIO NOS ITENS ESTA INCOMPLETO");
    EXPECT_FALSE(J().GerarModeloCTe());
}

// Any emission form but the first asks first; "No" ends there, "Yes" stamps the moment and the reason.
TEST_F(EmissaoCTe, Contingencia) {
    NovoRegistroEmissao({{"Campo4", "Outros"}});
    J().cbFormaEmissao->setCurrentIndex(7);
    prompter_.EsperarConfirmacao("CTE TRANSMITIDA EM CONTINGENCIA SVC CONFIRMAR OPERAÇÃO?", false);
    EXPECT_FALSE(J().GerarModeloCTe());
    EXPECT_EQ(Nota().State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Nota().FieldByName("FretePorConta").AsString(), "0");

    prompter_.EsperarConfirmacao("CTE TRANSMITIDA EM CONTINGENCIA SVC CONFIRMAR OPERAÇÃO?", true);
    EXPECT_TRUE(J().GerarModeloCTe());
    EXPECT_EQ(Modelo().ide.dhCont, EncodeDateTime(2030, 10, 1, 14, 5, 9));
    EXPECT_EQ(Modelo().ide.xJust, "CTE EMITIDA EM CONTINGENCIA");
    EXPECT_EQ(Modelo().ide.tpEmis, teSVCSP);
}

// The payer decides the taker group, the recipient's taxpayer kind and FretePorConta, left pending in the record.
TEST_F(EmissaoCTe, Tomador) {
    struct Caso {
        const char *tomador, *documento, *ie;
        cte::TpcteTomador toma;
        TpcnindIEDest indIEToma;
        const char* fretePorConta;
    };
    const Caso casos[] = {
        {"Destinatario", "529.982.247-25", "0623079040081", cte::tmDestinatario, inNaoContribuinte, "1"},
        {"Destinatario", "11222333000181", "0623079040081", cte::tmDestinatario, inContribuinte, "1"},
        {"Destinatario", "11222333000181", "", cte::tmDestinatario, inNaoContribuinte, "1"},
        {"Remetente", "11222333000181", "", cte::tmRemetente, inContribuinte, "0"},
        {"Recebedor", "11222333000181", "", cte::tmRecebedor, inContribuinte, "1"},
        {"Outros", "11222333000181", "", cte::tmOutros, inContribuinte, "1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tomador) + " " + c.documento + " " + c.ie);
        Executar("DELETE FROM `notassai`");
        Executar("DELETE FROM `itensnota`");
        NovoRegistroEmissao({{"Campo4", c.tomador}}, {Linha(c.documento, c.ie, "3118601")});
        ASSERT_TRUE(J().GerarModeloCTe());
        const cte::TIde& ide = Modelo().ide;
        EXPECT_EQ(c.toma == cte::tmOutros ? ide.toma4.toma : ide.toma03.Toma, c.toma);
        EXPECT_EQ(ide.indIEToma, c.indIEToma);
        EXPECT_EQ(Nota().State(), TDataSetState::dsEdit);
        EXPECT_EQ(Nota().FieldByName("FretePorConta").AsString(), c.fretePorConta);
        if (c.toma == cte::tmOutros) {
            EXPECT_EQ(ide.toma4.xNome, "Ação Cliente Ltda");
            EXPECT_EQ(ide.toma4.enderToma.nro, "0000000012");
            EXPECT_EQ(ide.toma4.enderToma.cMun, 3106200);
            EXPECT_EQ(ide.toma4.enderToma.xPais, "BRASIL");
        }
        Nota().Cancel();
        EXPECT_EQ(ColunaNota("8", "FretePorConta").toString(), "0");
    }
}

// An annulment asks for the annulled CT-e's key and date; a key with a wrong check digit is refused.
TEST_F(EmissaoCTe, Anulacao) {
    const std::string chave = "31300912345678000195570010000000081000000085";
    const std::string errada = chave.substr(0, 43) + (chave[43] == '9' ? "0" : "9");
    ASSERT_TRUE(ChaveAcessoCorreta(chave));
    NovoRegistroEmissao({{"REPRES_PED", "2 - Anulacao"}});
    prompter_.EsperarPergunta("INFORME chave cte anulacao", "chave", "", errada);
    prompter_.EsperarMensagem("Chave de acesso do CT-e anulado inválida: " + errada);
    EXPECT_FALSE(J().GerarModeloCTe());

    prompter_.EsperarPergunta("INFORME chave cte anulacao", "chave", "", chave);
    prompter_.EsperarPergunta("INFORME data da cte", "data", "", "15/09/2030");
    EXPECT_TRUE(J().GerarModeloCTe());
    EXPECT_EQ(Modelo().infCteAnu.chCTe, chave);
    EXPECT_EQ(Modelo().infCteAnu.dEmi, EncodeDate(2030, 9, 15));
    EXPECT_EQ(Modelo().ide.tpCTe, cte::tcAnulacao);
}

// The start city a save sets for one record is forgotten when another record becomes the current one, so that
// the issue of that record starts in its own city; a post of the same record keeps it.
TEST_F(EmissaoCTe, CidadeDeInicioSegueORegistroAtual) {
    NovoRegistroEmissao({});
    NovoRegistroEmissao({{"Codcidade", "3118601"}, {"Municipio", "Contagem"}}, {}, "9");
    const std::pair<const char*, std::function<void()>> mudancas[] = {
        {"proxima", [&] { J().BitBtn3Click(); }},
        {"localizar", [&] { ASSERT_TRUE(Nota().Locate("NotaFiscal", {"9"})); }},
    };
    for (const auto& [nome, mudar] : mudancas) {
        SCOPED_TRACE(nome);
        IrPara("8");
        J().BitBtn12Click();
        ASSERT_EQ(J().cMunIni1, "3106200");
        Nota().Edit();
        Nota().Post();
        EXPECT_EQ(J().cMunIni1, "3106200");

        mudar();
        ASSERT_EQ(Nota().FieldByName("NotaFiscal").AsString(), "9");
        EXPECT_EQ(J().cMunIni1, "");
        EXPECT_EQ(J().xmun1, "");
        EXPECT_EQ(J().ufmun1, "");
        ASSERT_TRUE(J().GerarModeloCTe());
        EXPECT_EQ(Modelo().ide.cMunIni, 3118601);
        EXPECT_EQ(Modelo().ide.xMunIni, "Contagem");
        Nota().Cancel();
    }
}

// Right after a start nothing was saved nor picked: the model takes the sender's city from the record. A company
// without its city code is told so in words, not by a column name.
TEST_F(EmissaoCTe, AposOInicioOModeloLeORegistro) {
    NovoRegistroEmissao({{"Codcidade", "3118601"}, {"Municipio", "Contagem"}, {"Uf", "MG"}});
    for (std::string* valor : {&J().cMunIni1, &J().xmun1, &J().ufmun1, &J().codmunnormal, &J().cidadenormal,
                               &J().ufnormal, &J().codestnormal})
        valor->clear();
    ASSERT_TRUE(J().GerarModeloCTe());
    EXPECT_EQ(Modelo().rem.enderReme.cMun, 3118601);
    EXPECT_EQ(Modelo().rem.enderReme.xMun, "Contagem");
    EXPECT_EQ(Modelo().ide.cMunIni, 3118601);
    Nota().Cancel();

    empresas_.Conexao().Executar("UPDATE `empresa` SET `Codcidade` = ''");
    modulo_.DataSet("tblempresa").Refresh();
    prompter_.EsperarErro(
        "VISUALIZAR CTE: Código do município da empresa não informado: preencha o cadastro da empresa");
    J().BitBtn37->click();
    EXPECT_TRUE(gravador_.Chamadas.empty());
}

// The values as the registries and the windows store them: zip codes with their mask, an empty ICMS rate. The model
// reads the digits and a rate of zero; a malformed number is named by its caption, never by its column.
TEST_F(EmissaoCTe, ValoresComoOsCadastrosGuardam) {
    empresas_.Conexao().Executar("UPDATE `empresa` SET `Cep` = '30130-000'");
    modulo_.DataSet("tblempresa").Refresh();
    NovoRegistroEmissao({{"Cep", "01001-000"}, {"ALIQICMS", ""}});
    ASSERT_TRUE(J().GerarModeloCTe());
    EXPECT_EQ(Modelo().emit.enderEmit.CEP, 30130000);
    EXPECT_EQ(Modelo().rem.enderReme.CEP, 1001000);
    EXPECT_EQ(Modelo().dest.enderDest.CEP, 32040000);
    EXPECT_DOUBLE_EQ(Modelo().imp.ICMSUFFim.pICMSInter, 0);
    Nota().Cancel();

    const struct {
        const char *numero, *coluna, *mensagem;
    } malformados[] = {
        {"21", "ALIQICMS", "Alíquota de ICMS do CT-e não é um número: 'doze'."},
        {"22", "PesoBruto", "Peso bruto do CT-e não é um número: 'doze'."},
    };
    for (const auto& [numero, coluna, mensagem] : malformados) {
        SCOPED_TRACE(coluna);
        NovoRegistroEmissao({{coluna, "doze"}}, {}, numero);
        prompter_.EsperarErro(std::string("VISUALIZAR CTE: ") + mensagem);
        J().BitBtn37->click();
        Nota().Cancel();
    }
}

// The company's, the sender's and the recipient's alphanumeric CNPJ reach the model whole, letters in capitals.
TEST_F(EmissaoCTe, CNPJAlfanumericoInteiroNoModelo) {
    empresas_.Conexao().Executar("UPDATE `empresa` SET `CNPJ` = '12.abc.345/01de-35'");
    modulo_.DataSet("tblempresa").Refresh();
    NovoRegistroEmissao({{"Cnpj/Cpf", "12.AAA.345/01FA-35"}}, {Linha("12abc34501de35", "0623079040081", "3118601")});
    ASSERT_TRUE(J().GerarModeloCTe());
    EXPECT_EQ(Modelo().emit.CNPJ, "12ABC34501DE35");
    EXPECT_EQ(Modelo().rem.CNPJCPF, "12AAA34501FA35");
    EXPECT_EQ(Modelo().dest.CNPJCPF, "12ABC34501DE35");
}

// "VISUALIZAR CTE", among the fiscal buttons, hands the one document to the printing component, the gauge passing
// the steps; the payer's FretePorConta stays pending.
TEST_F(EmissaoCTe, VisualizarImprimeUmDocumento) {
    NovoRegistroEmissao({{"Campo4", "Outros"}});
    ASSERT_GE(J().painelBotoesFiscais->indexOf(J().BitBtn37), 0);
    EXPECT_EQ(J().BitBtn37->text(), "VISUALIZAR CTE");
    const std::vector<int>& passos = PassosGauge();
    J().BitBtn37->click();
    EXPECT_EQ(passos, (std::vector<int>{1, 2, 3, 4, 20, 25, 30, 45, 50, 60, 70, 75, 80, 85, 90, 91, 100}));
    ASSERT_EQ(gravador_.Chamadas.size(), 1u);
    EXPECT_EQ(gravador_.Chamadas[0].Operacao, "ImprimirDACTe");
    EXPECT_EQ(Nota().State(), TDataSetState::dsEdit);
    EXPECT_EQ(Nota().FieldByName("FretePorConta").AsString(), "1");
    EXPECT_EQ(ColunaNota("8", "FretePorConta").toString(), "0");
}

}  // namespace
