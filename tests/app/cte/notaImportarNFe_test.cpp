#include <filesystem>

#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include "AssinadorTeste.h"
#include "ImportacaoNFeFixture.h"
#include "TestMensagem.h"
#include "XmlTeste.h"
#include "app/CliqueMouse.h"
#include "app/base/TextoQt.h"
#include "app/cte/nota.h"
#include "app/dados/module.h"
#include "fiscal/dfe/ListaDocumentos.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "fiscal/xml/XmlTags.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

// A processed NF-e of two products becomes one line of CT-e 8: the line's recipient, number, date, goods,
// freight and cargo values; the record's sender, cargo value and rate; the log and users-memo lines.
TEST_F(ImportacaoNFe, LinhaEDadosDoRemetente) {
    TNFeTeste nf;
    nf.Processada = true;
    TProdutoTeste segundo;
    segundo.xProd = "Óleo lubrificante";
    segundo.uCom = "cx";
    segundo.qCom = "3.5000";
    nf.Produtos.push_back(segundo);
    IrPara("8");
    Importar(Arquivo(nf, "nfe-8.xml"));
    EXPECT_EQ(DataSet("tblnota").State(), TDataSetState::dsEdit);
    EXPECT_EQ(DataSet("tblitensnota").State(), TDataSetState::dsInsert);
    Gravar();

    ConferirColunasNFe(Linha("itensnota", "`NumNota` = '8'", {}), {{"Cor", nf.Chave},
                                                                   {"LocalEstoque", "123"},
                                                                   {"Cod_ipi", "1"},
                                                                   {"IPI", "28/09/2030"},
                                                                   {"XPED", "11222333000181"},
                                                                   {"Descprod", "Indústria Mineira Ação S/A"},
                                                                   {"NITEMPED", "0623079040081"},
                                                                   {"INFO_FCI", "Avenida Getúlio Vargas"},
                                                                   {"INDTOT", "00012"},
                                                                   {"CodBarra", "Centro"},
                                                                   {"FCI", "Belo Horizonte"},
                                                                   {"Referencia", "3106200"},
                                                                   {"Modbc", "MG"},
                                                                   {"MED", "3132221111"},
                                                                   {"ICMSSN500", "01310100"},
                                                                   {"Unid", "CX"},
                                                                   {"OP1", "Óleo lubrificante"},
                                                                   {"ICMSSN101", "5,5"},
                                                                   {"ValorUnit", "45.5"},
                                                                   {"Basecalc", "45.5"},
                                                                   {"Valoricms", "12"},
                                                                   {"Qte", "3"},
                                                                   {"QteComprada", "20,25"},
                                                                   {"QteVendida", "18,5"},
                                                                   {"ValorTotal", "300"}});
    ConferirColunasNFe(Linha("notassai", "`NotaFiscal` = '8'", {}), {{"Cnpj/Cpf", "12345678000195"},
                                                                     {"Cep", "01302001"},
                                                                     {"Endereco", "Rua da Consolação"},
                                                                     {"Num", "01200"},
                                                                     {"Complemento", ""},
                                                                     {"Bairro/Distrito", "Consolação"},
                                                                     {"Codcidade", "3550308"},
                                                                     {"Codest", "35"},
                                                                     {"Municipio", "São Paulo"},
                                                                     {"Uf", "SP"},
                                                                     {"Fone/Fax", "1132145678"},
                                                                     {"InscEstadual", "111222333444"},
                                                                     {"RazaoSocial", "Comércio de Peças Ação Ltda"},
                                                                     {"NaturezaOp", NaturezaInicial},
                                                                     {"Cfop", "5353"},
                                                                     {"Campo4", "Destinatario"},
                                                                     {"FretePorConta", "1"},
                                                                     {"VL_NT", "300"},
                                                                     {"ALIQICMS", "0"}});
    EXPECT_EQ(Contar("itensnota"), 1);
    EXPECT_TRUE(
        EndsStr("Editando CTE 8 User u 01/10/2030 14:05:09\r\n", LerArquivoBytes(estacao_.Programa() + "/Numnf.log")));
    EXPECT_TRUE(J().memousers->toPlainText().endsWith("Editando CTE 8 u"));
    EXPECT_EQ(J().NotasFiscais().Count(), 0);
    EXPECT_EQ(J().Gauge1->value(), 100);
}

// The freight mode decides who pays (codes 2 to 4 leave both columns, 9 only the payer's name), and the
// sender's house number is padded to five digits.
TEST_F(ImportacaoNFe, PagadorDoFreteENumero) {
    struct Caso {
        const char* cte;
        const char* modFrete;
        const char* nro;
        const char* campo4;
        const char* fretePorConta;
        const char* num;
    };
    const Caso casos[] = {
        {"7", "0", "S/N", "Remetente", "0", "00000"},
        {"8", "9", "123456", "Outros", "X", "123456"},
        {"9", "2", "12", "Recebedor", "X", "00012"},
    };
    int numero = 10;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modFrete);
        TNFeTeste nf;
        nf.Chave = ChaveTeste(++numero);
        nf.modFrete = c.modFrete;
        nf.EmitNro = c.nro;
        IrPara(c.cte);
        Importar(Arquivo(nf, std::string("frete-") + c.modFrete + ".xml"));
        Gravar();
        ConferirColunasNFe(Linha("notassai", "`NotaFiscal` = ?", {Q(c.cte)}),
                           {{"Campo4", c.campo4}, {"FretePorConta", c.fretePorConta}, {"Num", c.num}});
    }
}

// Both parties become clients once, numbered after the highest code; a recipient already registered gives the
// line its stored phone.
TEST_F(ImportacaoNFe, PartesRegistradasComoClientes) {
    Executar(
        "INSERT INTO clientes (CNPJ, Codigo1, Nome) VALUES ('99888777000166', 41, 'Antigo'), "
        "('55444333000122', 7, 'Outro')");
    for (int i = 0; i < 2; ++i) {
        TNFeTeste nf;
        nf.Chave = ChaveTeste(20 + i);
        IrPara(i == 0 ? "8" : "9");
        Importar(Arquivo(nf, "cliente-" + std::to_string(i) + ".xml"));
        Gravar();
    }
    EXPECT_EQ(Contar("clientes"), 4);
    const auto remetente = Linha("clientes", "`CNPJ` = '12345678000195'", {});
    ConferirColunasNFe(remetente, {{"Codigo1", "42"},
                                   {"Fornecedor", "1"},
                                   {"Cliente", "1"},
                                   {"TipoCadastro", "F"},
                                   {"InscEstadual", "111222333444"},
                                   {"Nome", "Comércio de Peças Ação Ltda"},
                                   {"Endereco", "Rua da Consolação"},
                                   {"NUM", "01200"},
                                   {"Bairro", "Consolação"},
                                   {"Cep", "01302001"},
                                   {"Telefone", "1132145678"},
                                   {"Cidade", "SÃO PAULO"},
                                   {"Estado", "SP"},
                                   {"UF_IBGE", "35"},
                                   {"CDFISCAL", "35"},
                                   {"Area", "3550308"},
                                   {"COD_CIDADE_IBGE", "3550308"},
                                   {"ESPACO", "SN"}});
    EXPECT_NE(remetente.at("Index"), Nulo);
    EXPECT_NE(remetente.at("Campo10"), Nulo);
    ConferirColunasNFe(Linha("clientes", "`CNPJ` = '11222333000181'", {}), {{"Codigo1", "43"},
                                                                            {"Cliente", "1"},
                                                                            {"Nome", "Indústria Mineira Ação S/A"},
                                                                            {"NUM", "00012"},
                                                                            {"Cep", "01310100"},
                                                                            {"Telefone", "3132221111"},
                                                                            {"Cidade", "BELO HORIZONTE"},
                                                                            {"UF_IBGE", "31"},
                                                                            {"Area", "3106200"},
                                                                            {"ESPACO", "SN"}});

    // A registered recipient keeps its row; its phone goes to the line.
    Executar("INSERT INTO clientes (CNPJ, Codigo1, Telefone) VALUES ('33444555000190', 50, '3199998888')");
    TNFeTeste nf;
    nf.Chave = ChaveTeste(22);
    nf.DestDoc = "33444555000190";
    IrPara("7");
    Importar(Arquivo(nf, "registrado.xml"));
    Gravar();
    EXPECT_EQ(Contar("clientes"), 5);
    EXPECT_EQ(Linha("itensnota", "`NumNota` = '7'", {}).at("MED"), "3199998888");
}

// The names, streets, districts and cities the NF-e layout allows reach the record, its line and the clients
// whole (a 21-character city, a 42-character name, a 60-character street, a long product description), and the
// import ends without a word about cuts.
TEST_F(ImportacaoNFe, TextosDoLayoutChegamInteiros) {
    TNFeTeste nf;
    nf.Chave = ChaveTeste(30);
    nf.EmitMun = "Sao Joao da Boa Vista";
    nf.EmitNome = "Companhia Paulista de Calçados e Acessórios";
    nf.EmitLgr = std::string(36, 'R') + " Conceição da Boa Vista";
    nf.EmitBairro = "Jardim Residencial Conceição da Boa Vista";
    nf.DestNome = "Distribuidora Mineira de Calçados Ação S/A";
    nf.DestMun = "Sao Joao da Boa Vista";
    nf.DestBairro = "Jardim Residencial Conceição da Boa Vista";
    nf.Produtos.at(0).xProd = std::string(100, 'P') + " de couro legítimo";
    ASSERT_EQ(nf.DestNome.size() - 3, 42u);  // three two-byte characters
    IrPara("8");
    Importar(Arquivo(nf, "longos.xml"));
    Gravar();
    ConferirColunasNFe(Linha("itensnota", "`NumNota` = '8'", {}), {{"Descprod", nf.DestNome},
                                                                   {"CodBarra", nf.DestBairro},
                                                                   {"FCI", nf.DestMun},
                                                                   {"OP1", nf.Produtos.at(0).xProd},
                                                                   {"ValorTotal", "300"},
                                                                   {"QteComprada", "20,25"}});
    ConferirColunasNFe(Linha("notassai", "`NotaFiscal` = '8'", {}), {{"RazaoSocial", nf.EmitNome},
                                                                     {"Endereco", nf.EmitLgr},
                                                                     {"Bairro/Distrito", nf.EmitBairro},
                                                                     {"Municipio", nf.EmitMun}});
    ConferirColunasNFe(Linha("clientes", "`CNPJ` = ?", {Q(nf.EmitCNPJ)}), {{"Nome", nf.EmitNome},
                                                                           {"Endereco", nf.EmitLgr},
                                                                           {"Bairro", nf.EmitBairro},
                                                                           {"Cidade", "SAO JOAO DA BOA VISTA"}});
    ConferirColunasNFe(Linha("clientes", "`CNPJ` = ?", {Q(nf.DestDoc)}),
                       {{"Nome", nf.DestNome}, {"Bairro", nf.DestBairro}, {"Cidade", "SAO JOAO DA BOA VISTA"}});
}

// A key some line already holds is refused, whichever CT-e holds it (a cancelled one too, or this one with its
// line not saved yet) and whatever another window did to the shared query of all lines: nothing is written and
// the file stays where it is.
TEST_F(ImportacaoNFe, ChaveJaUsadaRecusada) {
    Executar("INSERT INTO notassai (NotaFiscal, Saida, Cancelada) VALUES ('5', 'X', 1)");
    Executar("INSERT INTO itensnota (NumNota, Cor) VALUES ('5', '" + ChaveTeste(31) + "')");
    TNFeTeste primeira;
    primeira.Chave = ChaveTeste(30);
    IrPara("8");
    Importar(Arquivo(primeira, "a.xml"));
    Gravar();
    TQuery& compartilhada = Modulo().Query("tblqitensnotassai");
    compartilhada.Close();
    compartilhada.SetSQL("select * from itensnota where NumNota = ?", {Q("999")});
    compartilhada.Open();

    struct Caso {
        const char* descricao;
        const char* cte;
        int chave;
        const char* dono;
    };
    const Caso casos[] = {
        {"same CT-e", "8", 30, "8"},
        {"another CT-e", "9", 30, "8"},
        {"held by a cancelled CT-e", "9", 31, "5"},
    };
    const auto antes = Linha("notassai", "`NotaFiscal` = '9'", {});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        TNFeTeste nf;
        nf.Chave = ChaveTeste(c.chave);
        nf.EmitCNPJ = "98765432000198";
        const std::string arquivo = Arquivo(nf, "de-novo.xml");
        IrPara(c.cte);
        ImportarRecusado(arquivo, c.dono);
        EXPECT_EQ(DataSet("tblnota").State(), TDataSetState::dsBrowse);
        EXPECT_EQ(DataSet("tblnota").FieldByName("NotaFiscal").AsString(), c.cte);
        EXPECT_TRUE(std::filesystem::exists(arquivo));
        Gravar();
        EXPECT_EQ(Contar("itensnota"), 2);
        EXPECT_EQ(Contar("clientes"), 2);
    }
    EXPECT_EQ(Linha("notassai", "`NotaFiscal` = '9'", {}), antes);

    // The line of this CT-e that the editor has not saved yet.
    TNFeTeste pendente;
    pendente.Chave = ChaveTeste(32);
    IrPara("9");
    Importar(Arquivo(pendente, "pendente.xml"));
    ImportarRecusado(Arquivo(pendente, "pendente.xml"), "9");
    Gravar();
    EXPECT_EQ(Contar("itensnota"), 3);
}

// The CFOP of a CT-e for a person: the current line's recipient with a valid CPF in MG gives 5357, elsewhere
// 6357; the first NF-e of an empty CT-e, and a line with a CNPJ, leave the nature as it was.
TEST_F(ImportacaoNFe, CfopDeNaoContribuinte) {
    struct Caso {
        const char* cte;
        const char* tag;
        const char* documento;
        const char* uf;
        const char* natureza;
        const char* cfop;
    };
    const Caso casos[] = {
        {"7", "CPF", "12345678909", "MG", "5357 Prestação de serviço de transporte a não contribuinte", "5357"},
        {"8", "CPF", "123.456.789-09", "SP", "6357 Prestação de serviço de transporte a não contribuinte", "6357"},
        {"9", "CNPJ", "11222333000181", "MG", NaturezaInicial, "5353"},
    };
    int numero = 40;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cte);
        IrPara(c.cte);
        TNFeTeste primeira;
        primeira.Chave = ChaveTeste(++numero);
        primeira.DestTag = c.tag;
        primeira.DestDoc = c.documento;
        primeira.DestUF = c.uf;
        Importar(Arquivo(primeira, "primeira.xml"));
        EXPECT_EQ(DataSet("tblnota").FieldByName("NaturezaOp").AsString(), NaturezaInicial);
        EXPECT_EQ(DataSet("tblnota").FieldByName("Cfop").AsString(), "5353");

        TNFeTeste segunda;
        segunda.Chave = ChaveTeste(++numero);
        Importar(Arquivo(segunda, "segunda.xml"));
        Gravar();
        ConferirColunasNFe(Linha("notassai", "`NotaFiscal` = ?", {Q(c.cte)}),
                           {{"NaturezaOp", c.natureza}, {"Cfop", c.cfop}});
    }
}

// The own state is the company's: for a company in SP a person in SP gives 5357 and one in MG 6357.
TEST_F(ImportacaoNFe, CfopDeNaoContribuintePeloEstadoDaEmpresa) {
    DefinirEmpresa(empresa_, "Estado", "SP");
    DataSet("tblempresa").Refresh();
    const struct { const char *cte, *uf, *cfop; } casos[] = {{"7", "SP", "5357"}, {"8", "MG", "6357"}};
    int numero = 50;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cte);
        IrPara(c.cte);
        TNFeTeste primeira;
        primeira.Chave = ChaveTeste(++numero);
        primeira.DestTag = "CPF";
        primeira.DestDoc = "12345678909";
        primeira.DestUF = c.uf;
        Importar(Arquivo(primeira, "primeira.xml"));
        TNFeTeste segunda;
        segunda.Chave = ChaveTeste(++numero);
        Importar(Arquivo(segunda, "segunda.xml"));
        Gravar();
        ConferirColunasNFe(
            Linha("notassai", "`NotaFiscal` = ?", {Q(c.cte)}),
            {{"NaturezaOp", std::string(c.cfop) + " Prestação de serviço de transporte a não contribuinte"},
             {"Cfop", c.cfop}});
    }
}

// Without volumes the line keeps its volume and weights empty; the rest of the import is done.
TEST_F(ImportacaoNFe, SemVolume) {
    TNFeTeste nf;
    nf.ComVolume = false;
    IrPara("8");
    Importar(Arquivo(nf, "sem-volume.xml"));
    Gravar();
    ConferirColunasNFe(
        Linha("itensnota", "`NumNota` = '8'", {}),
        {{"Qte", Nulo}, {"QteComprada", Nulo}, {"QteVendida", Nulo}, {"ValorTotal", "300"}, {"ValorUnit", "45.5"}});
    ConferirColunasNFe(Linha("notassai", "`NotaFiscal` = '8'", {}), {{"VL_NT", "300"}, {"ALIQICMS", "0"}});
}

// The read file moves into the company's XMLNFE folder, unless a file of its name is there already.
TEST_F(ImportacaoNFe, ArquivoLidoGuardado) {
    TNFeTeste nf;
    IrPara("8");
    const std::string arquivo = Arquivo(nf, "guardar.xml");
    Importar(arquivo);
    EXPECT_FALSE(std::filesystem::exists(arquivo));
    EXPECT_EQ(LerArquivoBytes(PastaXmlNFe() + "/guardar.xml"), nf.Xml());

    TNFeTeste outra;
    outra.Chave = ChaveTeste(50);
    GravarArquivoTexto(PastaXmlNFe() + "/ocupado.xml", "anterior");
    const std::string segundo = Arquivo(outra, "ocupado.xml");
    Importar(segundo);
    EXPECT_TRUE(std::filesystem::exists(segundo));
    EXPECT_EQ(LerArquivoBytes(PastaXmlNFe() + "/ocupado.xml"), "anterior");
}

// A processed NF-e whose signature was taken out and issuer renamed still carries the authority's protocol: the
// import refuses it, saying so, before anything is written or kept. The same NF-e bare, without the protocol,
// claims nothing and is imported.
TEST_F(ImportacaoNFe, ProcessadaSemAssinaturaRecusada) {
    TNFeTeste nf;
    nf.Processada = true;
    IrPara("8");
    const std::string forjada = SemAssinaturaComOutroEmitente(nf.Xml());
    const std::string arquivo = PastaEntrada() + "/forjada.xml";
    GravarArquivoTexto(arquivo, forjada);
    prompter_.EsperarArquivo("Selecione a NFE", arquivo);
    EXPECT_EQ(
        MensagemDe<EROZuException>([&] { J().BitBtn7Click(); }),
        "Falha na validação da assinatura da nota: 123 " + std::string(DocumentoNaoAssinado) + ProcessadoSemAssinatura);
    EXPECT_TRUE(std::filesystem::exists(arquivo));
    EXPECT_FALSE(std::filesystem::exists(PastaXmlNFe() + "/forjada.xml"));
    EXPECT_EQ(Contar("itensnota"), 0);
    EXPECT_EQ(Contar("clientes"), 0);

    GravarArquivoTexto(arquivo, ElementoComNamespace(forjada, "NFe"));
    Importar(arquivo);
    EXPECT_EQ(DataSet("tblitensnota").State(), TDataSetState::dsInsert);
}

// A processed NF-e whose issuer was renamed after the authorization and signed again with another key carries a
// valid signature, but not the digest its protocol authorized: the import refuses it, naming both digests, before
// anything is written or kept. The authorized file is imported.
TEST_F(ImportacaoNFe, ProcessadaDeOutroTextoRecusada) {
    TNFeTeste nf;
    nf.Processada = true;
    IrPara("8");
    const std::string autorizada = nf.Xml();
    const std::string forjada = AssinadoDeNovoComOutroEmitente(autorizada, "NFe", "infNFe");
    const std::string arquivo = PastaEntrada() + "/forjada.xml";
    GravarArquivoTexto(arquivo, forjada);
    prompter_.EsperarArquivo("Selecione a NFE", arquivo);
    EXPECT_EQ(MensagemDe<EROZuException>([&] { J().BitBtn7Click(); }),
              RecusaDeOutroTexto(autorizada, forjada, nf.Chave));
    EXPECT_TRUE(std::filesystem::exists(arquivo));
    EXPECT_FALSE(std::filesystem::exists(PastaXmlNFe() + "/forjada.xml"));
    EXPECT_EQ(Contar("itensnota"), 0);
    EXPECT_EQ(Contar("clientes"), 0);

    GravarArquivoTexto(arquivo, autorizada);
    Importar(arquivo);
    EXPECT_EQ(DataSet("tblitensnota").State(), TDataSetState::dsInsert);
}

// A file without an NF-e, or one that is no XML, ends the import before anything is written; so does a window
// with no CT-e record.
TEST_F(ImportacaoNFe, ArquivoSemNFe) {
    IrPara("8");
    const std::string vazio = PastaEntrada() + "/vazio.xml";
    GravarArquivoTexto(vazio, "<?xml version=\"1.0\"?><outro/>");
    prompter_.EsperarArquivo("Selecione a NFE", vazio);
    EXPECT_THROW(J().BitBtn7Click(), EROZuException);
    const std::string quebrado = PastaEntrada() + "/quebrado.xml";
    GravarArquivoTexto(quebrado, "<NFe><infNFe>");
    prompter_.EsperarArquivo("Selecione a NFE", quebrado);
    EXPECT_THROW(J().BitBtn7Click(), EROZuException);
    prompter_.EsperarArquivo("Selecione a NFE", std::nullopt);
    J().BitBtn7Click();
    EXPECT_EQ(DataSet("tblnota").State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Contar("itensnota"), 0);
    EXPECT_EQ(Contar("clientes"), 0);

    Executar("DELETE FROM notassai");
    DataSet("tblnota").Refresh();
    EXPECT_THROW(J().BitBtn7Click(), EROZuException);
}

}  // namespace

namespace {

// An NF-e loaded into CT-e 8 while another station changes the record: "Gravar" stores nothing, and its list of what
// was typed names the record's boxes and the grid's columns by their captions, leaving out what the load wrote into
// columns with no box (the goods' description, the series, the withheld base, the recipient's country).
TEST_F(ImportacaoNFe, RecusaListaSoOQueTemCaixa) {
    TNFeTeste nf;
    nf.Processada = true;
    IrPara("8");
    Importar(Arquivo(nf, "nfe-8.xml"));
    Executar("UPDATE notassai SET Campo3 = '1100000000' WHERE NotaFiscal = '8'");
    J().PageControl->setCurrentIndex(1);
    prompter_.EsperarErroIniciado("GRAVAR CTE: O CT-e 8 foi alterado em outra estação depois que a janela o leu");
    ClicarComMouse(J().BitBtn12);
    const std::string recusa = prompter_.Registro.back();
    for (const char* semCaixa : {"\"OP1\"", "\"Cod_ipi\"", "\"Basecalc\"", "\"ICMSSN202\""})
        EXPECT_EQ(recusa.find(semCaixa), std::string::npos) << semCaixa;
    for (const std::string& digitado :
         {std::string("\"RazaoSocial\": Comércio de Peças Ação Ltda"), "\"CHAVE NFE\" da linha 1: " + nf.Chave})
        EXPECT_NE(recusa.find(digitado), std::string::npos) << digitado;
}

}  // namespace
