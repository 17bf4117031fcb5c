#include <algorithm>
#include <functional>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include "AssinadorTeste.h"
#include "EditorCteFixture.h"
#include "ImportacaoNFeFixture.h"
#include "TestMensagem.h"
#include "XmlTeste.h"
#include "app/CliqueMouse.h"
#include "app/DialogosEmTransacao.h"
#include "app/base/ArquivosEstacao.h"
#include "app/base/TextoQt.h"
#include "app/cte/nota.h"
#include "app/dados/module.h"
#include "fiscal/dfe/ListaDocumentos.h"
#include "fiscal/xml/XmlTags.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

using TColunasEntrada = std::vector<std::pair<const char*, std::string>>;

void ConferirColunasEntrada(const std::map<std::string, std::string>& Linha, const TColunasEntrada& Esperadas) {
    ASSERT_FALSE(Linha.empty());
    for (const auto& [coluna, valor] : Esperadas) {
        SCOPED_TRACE(coluna);
        ASSERT_TRUE(Linha.count(coluna));
        EXPECT_EQ(Linha.at(coluna), valor);
    }
}

TProdutoTeste Produto(const std::string& Descricao, const std::string& UCom = "UN", const std::string& Cfop = "6102") {
    TProdutoTeste p;
    p.xProd = Descricao;
    p.uCom = UCom;
    p.CFOP = Cfop;
    return p;
}

// A text of exactly Caracteres characters, Trecho repeated and a full stop at the end.
std::string Repetido(const std::string& Trecho, size_t Caracteres) {
    std::string texto;
    while (Utf8Length(texto) < Caracteres) texto += Trecho;
    return Utf8Prefixo(texto, Caracteres - 1) + ".";
}

// A supplier's NF-e numbered Numero, its key differing by that number too.
TNFeTeste Entrada(int Numero, std::vector<TProdutoTeste> Produtos) {
    TNFeTeste nf;
    nf.nNF = std::to_string(Numero);
    nf.Chave = ChaveTeste(Numero);
    nf.Produtos = std::move(Produtos);
    return nf;
}

class EntradaNFe : public ImportacaoNFe {
protected:
    std::string MemoResp() const { return J().MemoResp->toPlainText().toStdString(); }
    std::string Memo6() const { return J().Memo6->toPlainText().toStdString(); }
    std::vector<int> Contagens() {
        std::vector<int> c;
        for (const char* t : {"notassai", "itensnota", "clientes", "estoque", "materia", "matforn"})
            c.push_back(Contar(t));
        return c;
    }
    // Every row of the records and their lines, as stored.
    std::string Registros() {
        std::string texto;
        for (const char* tabela : {"notassai", "itensnota"})
            for (const auto& linha : Consultar(std::string("SELECT * FROM `") + tabela + "` ORDER BY 1")) {
                for (const QVariant& v : linha) texto += (v.isNull() ? Nulo : v.toString().toStdString()) + "|";
                texto += "\n";
            }
        return texto;
    }
    std::vector<std::vector<QVariant>> Linhas(const std::string& Numero) {
        return Consultar(
            "SELECT `CST`, `Cod_ipi`, `Cfop`, `CodBarra`, `Unid` FROM `itensnota` WHERE `NumNota` = ? "
            "ORDER BY `ITEM`",
            {Q(Numero)});
    }
};

// A normal-regime company receives an NF-e of two products: the entry record, two goods lines, the supplier once,
// a stock item, product master row and supplier link per product, and the progress lines of both memos.
TEST_F(EntradaNFe, NotaDeDoisProdutos) {
    Regime("DC");
    TProdutoTeste segundo = Produto("Óleo lubrificante");
    segundo.qCom = "4.0000";
    segundo.vUnCom = "12.3450000000";
    segundo.vProd = "49.38";
    segundo.nFCI = "FCI-7";
    segundo.infAdProd = "Lote ação";
    TNFeTeste nf = Entrada(123, {Produto("Peça de reposição"), segundo});
    nf.NFrefNNF = "77";  // read only for a returned sale
    ImportarEntrada(Arquivo(nf, "entrada.xml"));

    TDataSet& nota = DataSet("tblnota");
    EXPECT_EQ(J().Edit1->text(), "123");
    EXPECT_EQ(J().Gauge1->value(), 100);
    EXPECT_FALSE(nota.Filtered());
    EXPECT_EQ(nota.FieldByName("NotaFiscal").AsString(), "123");
    ConferirColunasEntrada(Linha("notassai", "`NotaFiscal` = '123'", {}),
                           {{"Entrada", "N"},
                            {"Saida", ""},
                            {"OP4", "55"},
                            {"GeraSped", "1"},
                            {"Regime", "SN"},
                            {"CODPAIS", "1058"},
                            {"PAIS", "Brasil"},
                            {"Serie", "1"},
                            {"DataEmissao", "2030-09-28"},
                            {"DataSaidaEntrada", "2030-09-28"},
                            {"Cnpj/Cpf", "12345678000195"},
                            {"Cep", "01302001"},
                            {"Num", "1200"},
                            {"Codcidade", "3550308"},
                            {"Codest", "35"},
                            {"RazaoSocial", "Comércio de Peças Ação Ltda"},
                            {"Cfop", "2101"},
                            {"NaturezaOp", "COMPRA DE MATERIA PRIMA"},
                            {"BaseCalcICMS", "300"},
                            {"ValorICMS", "36"},
                            {"ValorTotalProdutos", "300"},
                            {"ValorTotalNOTA", "300"},
                            {"FretePorConta", "1"},
                            {"Transportador", "Transportadora Ação Rodoviária Ltda"},
                            {"PlacaVeiculo", "ABC1D23"},
                            {"ValorFrete", "45.5"},
                            {"BICMS", "45.5"},
                            {"Numero", "12"},
                            {"CFOP1", "5353"},
                            {"ClasFisc_C", "3550308"},
                            {"Quantidade", "3"},
                            {"Especie", "CAIXA"},
                            {"Marca", "AÇÃO"},
                            {"PesoBruto", "20,25"},
                            {"PesoLiquido", "18,5"},
                            {"Infcomplementar", "Observação de teste"},
                            {"CondicaoPag", "A VISTA"},
                            {"tipopag", "Dinheiro"},
                            {"CODPIS", "1"},
                            {"CODCONFINS", "1"},
                            {"ALIQICMS", "0"},
                            {"Chave_acesso", nf.Chave}});
    ConferirColunasEntrada(Linha("itensnota", "`NumNota` = '123' ORDER BY `ITEM`", {}),
                           {{"CST", "000"},
                            {"Codicms", "0"},
                            {"Modbc", "3"},
                            {"Basecalc", "300"},
                            {"AliqICMS", "12"},
                            {"Valoricms", "36"},
                            {"Cod_ipi", "01"},
                            {"Cfop", "2101"},
                            {"OP2", "PEÇA DE REPOSIÇÃO"},
                            {"CodBarra", "1"},
                            {"Descprod", "PEÇA DE REPOSIÇÃO"},
                            {"CLFiscal", "87089990"},
                            {"MED", "01"},
                            {"COMB", "87"},
                            {"ValorTotal", "300"},
                            {"Qte", "2"},
                            {"Unid", "UN"},
                            {"ValorUnit", "150"},
                            {"Codpis", "1"},
                            {"Cod_cofins", "01"},
                            {"Aliqpis", "0"}});
    ConferirColunasEntrada(Linha("itensnota", "`NumNota` = '123' AND `CodBarra` = '2'", {}),
                           {{"Descprod", "ÓLEO LUBRIFICANTE"},
                            {"FCI", "FCI-7"},
                            {"INFO_FCI", "Lote ação"},
                            {"ValorUnit", "12.345"},
                            {"Qte", "4"}});
    EXPECT_EQ(Contar("itensnota"), 2);

    EXPECT_EQ(Contar("clientes"), 1);
    ConferirColunasEntrada(Linha("clientes", "`CNPJ` = '12345678000195'", {}), {{"Codigo1", "1"},
                                                                                {"Fornecedor", "1"},
                                                                                {"Cliente", Nulo},
                                                                                {"TipoCadastro", "F"},
                                                                                {"NUM", "1200"},
                                                                                {"Cep", "01302001"},
                                                                                {"Cidade", "SÃO PAULO"},
                                                                                {"UF_IBGE", "35"},
                                                                                {"COD_CIDADE_IBGE", "3550308"},
                                                                                {"ESPACO", "DC"}});

    ConferirColunasEntrada(Linha("estoque", "`CodBarra` = '1'", {}), {{"ITENSCOMPOSICAO", "1"},
                                                                      {"Descricao", "PEÇA DE REPOSIÇÃO"},
                                                                      {"Referencia", "PEÇA DE REPOSIÇÃO"},
                                                                      {"ClasseFiscal", "87089990"},
                                                                      {"SubGrupo", "87"},
                                                                      {"Grupo", "01"},
                                                                      {"Cfop", "6102"},
                                                                      {"QtdDefault", "2"},
                                                                      {"QteEstoque", "2"},
                                                                      {"Unidade", "UN"},
                                                                      {"Preco", "150"},
                                                                      {"Fornecedor", "Comércio de Peças Ação Ltda"},
                                                                      {"ProdutoFinal", "M"},
                                                                      {"UltCompra", "2030-09-28"},
                                                                      {"PercBaseCalc", "12"},
                                                                      {"TCOMPRA", "300"},
                                                                      {"Precopendente", "36"},
                                                                      {"Valor1", "264"}});
    ConferirColunasEntrada(Linha("estoque", "`CodBarra` = '2'", {}), {{"CodFabricante", "FCI-7"}, {"QtdDefault", "4"}});
    EXPECT_EQ(Contar("materia"), 2);
    ConferirColunasEntrada(Linha("materia", "`CodBarra` = '2'", {}),
                           {{"Descricao", "ÓLEO LUBRIFICANTE"}, {"MargemLucro", "0"}, {"ProdutoFinal", "M"}});
    EXPECT_EQ(Contar("matforn"), 2);
    ConferirColunasEntrada(
        Linha("matforn", "`CodBarra` = '1'", {}),
        {{"NumCLI", "1"}, {"Referencia", "PEÇA DE REPOSIÇÃO"}, {"ValorUnit", "150"}, {"Unid", "UN"}});

    const std::string resposta = MemoResp();
    EXPECT_EQ(resposta.substr(0, 40), "______CARREGANDO NOVA NF DE ENTRADA_____");
    EXPECT_NE(resposta.find("NF 123 DATAEMISSAO 28/09/2030 \n"), std::string::npos) << resposta;
    EXPECT_NE(resposta.find("QUANTIDADE DE ITENS 2"), std::string::npos);
    EXPECT_NE(resposta.find("PRODUTO 2 DESC ÓLEO LUBRIFICANTE QTE 4 VALOR 12,35"), std::string::npos) << resposta;
    EXPECT_TRUE(resposta.ends_with("NOTA IMPORTADA COM SUCESSO")) << resposta;
    EXPECT_NE(Memo6().find("ADICIONANDO 2 ÓLEO LUBRIFICANTE AO ESTOQUE"), std::string::npos) << Memo6();
    EXPECT_NE(Memo6().find("ADICIONANDO 2 ÓLEO LUBRIFICANTE A MATERIA PRIMA"), std::string::npos);

    // A second NF-e of the same supplier registers it no more.
    ImportarEntrada(Arquivo(Entrada(124, {Produto("Outra peça")}), "segunda.xml"));
    EXPECT_EQ(Contar("clientes"), 1);
}

// Units and CFOP by the NF-e's unit, CFOP and nature: pairs, metres, the 18-litre unit, boxes with their warning;
// a returned sale with its nature, reference and return CFOP. The notices come once the entry is stored.
TEST_F(EntradaNFe, UnidadesECfop) {
    struct Caso {
        const char* uCom;
        const char* cfop;
        const char* natOp;
        const char* unidade;
        const char* cfopLinha;
        const char* cfopRegistro;
        std::vector<std::string> mensagens;
    };
    const std::string c113 = "DEVERA HAVER TEXTO NA DESCRICAO DE COMPLEMENTO P/ SAIR NO C113 DO SPED E N° DA NF REF";
    const std::string sped = "OBRIGATORIO CONSTAR DADOS ADICIONAIS DA NF REFERENTE PARA SPED.";
    const Caso casos[] = {
        {"prs", "6102", "Venda", "PAR", "2101", "2101", {}},
        {"mts", "5102", "Venda", "MET", "1101", "1101", {}},
        {"H18", "6000", "Venda", "LT", "2101", "2101", {}},
        {"cx", "5102", "Venda", "CX", "1101", "1101", {"aLIQUOTA P/ CAIXAS NO CADASTRO DEVE SER 12%"}},
        {"UN", "5202", "DEVOLUCAO DE MERCADORIA", "UN", "1101", "1201", {c113, sped}},
        {"UN", "6202", "DEVOLUÇÃO DE VENDA", "UN", "2101", "2201", {c113, sped}},
    };
    // The notices wait for the clerk with no transaction of the station open.
    TDialogosEmTransacao dialogos(prompter_, Modulo().zconection_talvi, empresas_.Conexao());
    int numero = 200;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.uCom) + " " + c.cfop + " " + c.natOp);
        TNFeTeste nf = Entrada(++numero, {Produto("Produto " + std::to_string(numero), c.uCom, c.cfop)});
        nf.natOp = c.natOp;
        nf.NFrefNNF = "77";
        const std::string arquivo = Arquivo(nf, "unidade.xml");
        prompter_.EsperarArquivo("Selecione a NFE", arquivo);
        for (const std::string& m : c.mensagens) prompter_.EsperarMensagem(m);
        J().BitBtn9Click();
        const std::string n = std::to_string(numero);
        ConferirColunasEntrada(Linha("itensnota", "`NumNota` = ?", {Q(n)}),
                               {{"Unid", c.unidade}, {"Cfop", c.cfopLinha}});
        const bool devolucao = !c.mensagens.empty() && c.mensagens[0] == c113;
        ConferirColunasEntrada(Linha("notassai", "`NotaFiscal` = ?", {Q(n)}),
                               {{"Cfop", c.cfopRegistro},
                                {"NaturezaOp", devolucao ? "DEVOLUCAO DE VENDA" : "COMPRA DE MATERIA PRIMA"},
                                {"Redespacho", devolucao ? "77" : Nulo}});
    }
    EXPECT_EQ(dialogos.EmTransacao, std::vector<std::string>{});
}

// Descriptions differing only in letter case, accents included, are one stock item: the second purchase updates
// its price, supplier and quantity; a known item keeps its own ICMS rate on the line.
TEST_F(EntradaNFe, MesmaDescricaoMesmoItem) {
    Regime("DC");
    TProdutoTeste primeiro = Produto("Parafuso de ação");
    primeiro.qCom = "2.5000";
    ImportarEntrada(Arquivo(Entrada(300, {primeiro}), "primeira.xml"));
    Executar("UPDATE estoque SET PercBaseCalc = '7' WHERE CodBarra = '1'");

    TProdutoTeste segundo = Produto("PARAFUSO DE AÇÃO");
    segundo.qCom = "3.0000";
    segundo.vUnCom = "1.7560000000";
    TNFeTeste nf = Entrada(301, {segundo});
    nf.EmitCNPJ = "98765432000198";
    nf.EmitNome = "Outro Fornecedor Ltda";
    ImportarEntrada(Arquivo(nf, "segunda.xml"));

    EXPECT_EQ(Contar("estoque"), 1);
    EXPECT_EQ(Contar("materia"), 1);
    EXPECT_EQ(Contar("matforn"), 1);
    ConferirColunasEntrada(Linha("estoque", "`CodBarra` = '1'", {}), {{"QtdDefault", "5,5"},
                                                                      {"Preco", "1.76"},
                                                                      {"PrecoVenda", "1.76"},
                                                                      {"Fornecedor", "Outro Fornecedor Ltda"},
                                                                      {"PercBaseCalc", "7"}});
    ConferirColunasEntrada(
        Linha("itensnota", "`NumNota` = '301'", {}),
        {{"CodBarra", "1"}, {"Descprod", "PARAFUSO DE AÇÃO"}, {"AliqICMS", "7"}, {"ValorUnit", "1.76"}});
    EXPECT_EQ(Contar("clientes"), 2);
}

// Suppliers with alphanumeric CNPJs are registered whole: two companies whose CNPJs share their digits are two
// suppliers, each found again by its own CNPJ.
TEST_F(EntradaNFe, FornecedoresComCNPJAlfanumerico) {
    const int antes = Contar("clientes");
    const struct {
        int Numero;
        const char *Cnpj, *Nome;
    } notas[] = {{310, "12AAA34501FA35", "Alfa Peças Ltda"}, {311, "12ABC34501DE35", "Beta Peças Ltda"}};
    for (const auto& n : notas) {
        SCOPED_TRACE(n.Cnpj);
        TNFeTeste nf = Entrada(n.Numero, {Produto("Rebite")});
        nf.EmitCNPJ = n.Cnpj;
        nf.EmitNome = n.Nome;
        ImportarEntrada(Arquivo(nf, std::to_string(n.Numero) + ".xml"));
    }
    EXPECT_EQ(Contar("clientes"), antes + 2);
    for (const auto& n : notas) {
        SCOPED_TRACE(n.Cnpj);
        ConferirColunasEntrada(Linha("clientes", std::string("`CNPJ` = '") + n.Cnpj + "'", {}),
                               {{"Nome", n.Nome}, {"Fornecedor", "1"}});
    }
}

// The same NF-e again is refused before anything is written; an entry numbered like a CT-e gets a "0" in front,
// one numbered like an earlier entry does not.
TEST_F(EntradaNFe, NumeroRepetido) {
    const TNFeTeste nf = Entrada(400, {Produto("Arruela")});
    ImportarEntrada(Arquivo(nf, "nfe.xml"));
    const std::vector<int> antes = Contagens();
    prompter_.EsperarArquivo("Selecione a NFE", Arquivo(nf, "nfe.xml"));
    prompter_.EsperarMensagem(
        "Esta NFE ja esta cadastrada no sistema. Em caso de modificações localize e exclua a Nf 400");
    J().BitBtn9Click();
    EXPECT_EQ(Contagens(), antes);

    TNFeTeste outra = Entrada(401, {Produto("Arruela")});
    outra.nNF = "400";
    outra.EmitCNPJ = "98765432000198";
    outra.EmitNome = "Outro Fornecedor Ltda";
    ImportarEntrada(Arquivo(outra, "mesmo-numero.xml"));
    EXPECT_EQ(Consultar("SELECT COUNT(*) FROM notassai WHERE NotaFiscal = '400'").at(0).at(0).toInt(), 2);

    TNFeTeste cte = Entrada(402, {Produto("Arruela")});
    cte.nNF = "8";
    prompter_.EsperarArquivo("Selecione a NFE", Arquivo(cte, "numero-cte.xml"));
    prompter_.EsperarMensagem("CTE DE SAIDA COM MESMO NUMERO ENCONTRADA");
    J().BitBtn9Click();
    ConferirColunasEntrada(Linha("notassai", "`NotaFiscal` = '08'", {}), {{"Entrada", "N"}});
    EXPECT_EQ(Linha("notassai", "`NotaFiscal` = '8'", {}).at("Saida"), "X");
}

// A company in Simples Nacional: every line ends with CST "090" and IPI code "49", and the supplier's ESPACO is
// "SN"; a Simples Nacional issuer's product in a normal-regime company keeps its CSOSN and credit rate.
TEST_F(EntradaNFe, RegimeDaEmpresaEDoEmitente) {
    ImportarEntrada(Arquivo(Entrada(500, {Produto("Porca"), Produto("Porca sextavada")}), "simples.xml"));
    const auto linhas = Linhas("500");
    ASSERT_EQ(linhas.size(), 2u);
    for (const auto& l : linhas) {
        EXPECT_EQ(l[0].toString().toStdString(), "090");
        EXPECT_EQ(l[1].toString().toStdString(), "49");
    }
    EXPECT_EQ(Linha("clientes", "`CNPJ` = '12345678000195'", {}).at("ESPACO"), "SN");
    EXPECT_EQ(Linha("notassai", "`NotaFiscal` = '500'", {}).at("BaseCalcICMS"), "0");

    Regime("DC");
    TProdutoTeste sn = Produto("Porca de ação");
    sn.ICMS =
        "<ICMSSN101><orig>0</orig><CSOSN>101</CSOSN><pCredSN>2.5600</pCredSN><vCredICMSSN>7.68</vCredICMSSN>"
        "</ICMSSN101>";
    TNFeTeste nf = Entrada(501, {sn});
    nf.EmitCNPJ = "98765432000198";
    nf.EmitCRT = "1";
    ImportarEntrada(Arquivo(nf, "emitente-simples.xml"));
    ConferirColunasEntrada(Linha("itensnota", "`NumNota` = '501'", {}),
                           {{"CST", "101"}, {"AliqICMS", "0"}, {"Valoricms", "0"}, {"Cod_ipi", "01"}});
    ConferirColunasEntrada(Linha("notassai", "`NotaFiscal` = '501'", {}), {{"Regime", "SN"},
                                                                           {"CSOSN", "2,56"},
                                                                           {"CRT", "0"},
                                                                           {"ALIQICMS", "0"},
                                                                           {"ValorICMS", "0"},
                                                                           {"Cod Tribut", "101"}});
}

// A processed NF-e whose signature was taken out and issuer renamed still carries the authority's protocol: the
// entry refuses it, saying so, before anything is written. The same NF-e bare, without the protocol, claims nothing
// and is entered.
TEST_F(EntradaNFe, ProcessadaSemAssinaturaRecusada) {
    TNFeTeste nf = Entrada(650, {Produto("Serrote")});
    nf.Processada = true;
    const std::string forjada = SemAssinaturaComOutroEmitente(nf.Xml());
    const std::string arquivo = PastaEntrada() + "/forjada.xml";
    GravarArquivoTexto(arquivo, forjada);
    const std::vector<int> antes = Contagens();
    prompter_.EsperarArquivo("Selecione a NFE", arquivo);
    EXPECT_EQ(
        MensagemDe<EROZuException>([&] { J().BitBtn9Click(); }),
        "Falha na validação da assinatura da nota: 650 " + std::string(DocumentoNaoAssinado) + ProcessadoSemAssinatura);
    EXPECT_EQ(Contagens(), antes);

    GravarArquivoTexto(arquivo, ElementoComNamespace(forjada, "NFe"));
    ImportarEntrada(arquivo);
    EXPECT_EQ(Consultar("SELECT COUNT(*) FROM notassai WHERE NotaFiscal = '650'").at(0).at(0).toInt(), 1);
}

// A processed NF-e whose issuer was renamed after the authorization and signed again with another key carries a
// valid signature, but not the digest its protocol authorized: the entry refuses it, naming both digests, before
// anything is written. The authorized file is entered.
TEST_F(EntradaNFe, ProcessadaDeOutroTextoRecusada) {
    TNFeTeste nf = Entrada(650, {Produto("Serrote")});
    nf.Processada = true;
    const std::string autorizada = nf.Xml();
    const std::string forjada = AssinadoDeNovoComOutroEmitente(autorizada, "NFe", "infNFe");
    const std::string arquivo = PastaEntrada() + "/forjada.xml";
    GravarArquivoTexto(arquivo, forjada);
    const std::vector<int> antes = Contagens();
    prompter_.EsperarArquivo("Selecione a NFE", arquivo);
    EXPECT_EQ(MensagemDe<EROZuException>([&] { J().BitBtn9Click(); }),
              RecusaDeOutroTexto(autorizada, forjada, nf.Chave));
    EXPECT_EQ(Contagens(), antes);

    GravarArquivoTexto(arquivo, autorizada);
    ImportarEntrada(arquivo);
    EXPECT_EQ(Consultar("SELECT COUNT(*) FROM notassai WHERE NotaFiscal = '650'").at(0).at(0).toInt(), 1);
}

// A supplier's authorized NF-e whose items' start tags break the line between the name and the number (a blank to
// XML: the signature stays valid) is entered with every line, its stock and its products.
TEST_F(EntradaNFe, ItensComQuebraDeLinhaNaMarcaTodosGravados) {
    Regime("DC");
    TNFeTeste nf = Entrada(651, {Produto("Serrote"), Produto("Alicate"), Produto("Martelo")});
    nf.Processada = true;
    const std::string arquivo = PastaEntrada() + "/quebrada.xml";
    const std::string quebrada = StringReplace(nf.Xml(), "<det nItem=", "<det\r\nnItem=");
    ASSERT_NE(quebrada, nf.Xml());
    GravarArquivoTexto(arquivo, quebrada);
    ImportarEntrada(arquivo);
    EXPECT_EQ(Consultar("SELECT COUNT(*) FROM notassai WHERE NotaFiscal = '651'").at(0).at(0).toInt(), 1);
    std::vector<std::string> descricoes;
    for (const auto& linha : Consultar("SELECT `Descprod` FROM `itensnota` WHERE `NumNota` = '651' ORDER BY `ITEM`"))
        descricoes.push_back(linha.at(0).toString().toStdString());
    EXPECT_EQ(descricoes, (std::vector<std::string>{"SERROTE", "ALICATE", "MARTELO"}));
    for (const char* produto : {"SERROTE", "ALICATE", "MARTELO"}) {
        SCOPED_TRACE(produto);
        ConferirColunasEntrada(Linha("estoque", "`Descricao` = ?", {Q(produto)}), {{"QteEstoque", "2"}});
    }
    EXPECT_EQ(Contar("materia"), 3);
    EXPECT_NE(MemoResp().find("QUANTIDADE DE ITENS 3"), std::string::npos) << MemoResp();
}

// A supplier's authorized NF-e whose total and key start with character references padded with zeros, as XML allows
// (the signature covers the characters and stays valid), is entered with its total and its key.
TEST_F(EntradaNFe, ReferenciasComZerosGravamTotalEChave) {
    Regime("DC");
    TNFeTeste nf = Entrada(652, {Produto("Serrote")});
    nf.Processada = true;
    const std::string arquivo = PastaEntrada() + "/referencias.xml";
    // The key's first digit d is the code 0x3d.
    const std::string chave = "&#x" + std::string(50, '0') + "3" + nf.Chave.substr(0, 1) + ";";
    GravarArquivoTexto(arquivo, StringReplace(StringReplace(nf.Xml(), "<vNF>3", "<vNF>&#00000000051;", false),
                                              "Id=\"NFe" + nf.Chave.substr(0, 1), "Id=\"NFe" + chave, false));
    ImportarEntrada(arquivo);
    ConferirColunasEntrada(Linha("notassai", "`NotaFiscal` = '652'", {}),
                           {{"ValorTotalNOTA", "300"}, {"Chave_acesso", nf.Chave}});
}

// An NF-e without a payment group fails after the entry, its lines, the supplier and the stock were written:
// every table is as it was before, stock quantities included.
TEST_F(EntradaNFe, SemPagamentoNadaFica) {
    ImportarEntrada(Arquivo(Entrada(600, {Produto("Chave de fenda")}), "antes.xml"));
    const std::vector<int> antes = Contagens();
    TNFeTeste nf = Entrada(601, {Produto("Chave de fenda"), Produto("Alicate")});
    nf.EmitCNPJ = "98765432000198";
    nf.Pagamentos.clear();
    prompter_.EsperarArquivo("Selecione a NFE", Arquivo(nf, "sem-pagamento.xml"));
    EXPECT_THROW(J().BitBtn9Click(), EROZuException);
    EXPECT_EQ(Contagens(), antes);
    EXPECT_EQ(Linha("estoque", "`CodBarra` = '1'", {}).at("QtdDefault"), "2");
    EXPECT_EQ(DataSet("tblnota").State(), TDataSetState::dsBrowse);
    EXPECT_FALSE(DataSet("tblestoque").Locate("Descricao", {Q("ALICATE")}));
    EXPECT_FALSE(DataSet("tblnota").Locate("NotaFiscal", {Q("601")}));
}

// Instalments: the first four duplicates of an NF-e paid in instalments, the fifth ignored.
TEST_F(EntradaNFe, Duplicatas) {
    TNFeTeste nf = Entrada(700, {Produto("Torno")});
    nf.Pagamentos = {{"1", "15", "300.00"}};
    const char* vencimentos[] = {"2030-10-15", "2030-11-15", "2030-12-15", "2031-01-15", "2031-02-15"};
    for (int k = 1; k <= 5; ++k)
        nf.Duplicatas.push_back({"00" + std::to_string(k), vencimentos[k - 1], std::to_string(50 + k) + ".00"});
    ImportarEntrada(Arquivo(nf, "prazo.xml"));
    const auto registro = Linha("notassai", "`NotaFiscal` = '700'", {});
    ConferirColunasEntrada(registro, {{"CondicaoPag", "A PRAZO"},
                                      {"BOLETO1", "001"},
                                      {"VENC1", "2030-10-15"},
                                      {"VALOR1", "51"},
                                      {"BOLETO4", "004"},
                                      {"VENC4", "2031-01-15"},
                                      {"VALOR4", "54"}});
}

// Every text the entry copies from an NF-e at the most characters its layout allows (a product name of 120, the
// issuer's name and address, the carrier's and the volumes' texts of 60, a unit of 6, an order of 15, the
// product's additional text of 500, the notes to the tax office and the complementary ones of 2,000 and 5,000):
// the purchase is recorded whole, each text in its columns as the document has it, and no line tells of a cut.
TEST_F(EntradaNFe, TextosNoTamanhoMaximoDoLeiaute) {
    const std::string produto = Repetido("BISCOITO DE GRANOLA COM AÇÚCAR MASCAVO ", 120);
    TProdutoTeste p = Produto(produto, "PACOTE");
    p.xPed = Repetido("PEDIDO ", 15);
    p.nFCI = "B01F70AF-10BF-4B1F-848C-65FF57F616FE";
    p.infAdProd = Repetido("Lote de produção ", 500);
    TNFeTeste nf = Entrada(800, {p});
    nf.EmitNome = Repetido("Comércio de Alimentos São João ", 60);
    nf.EmitLgr = Repetido("Avenida Presidente Getúlio ", 60);
    nf.EmitNro = Repetido("Quadra 12 ", 60);
    nf.EmitBairro = Repetido("Jardim das Acácias ", 60);
    nf.EmitMun = Repetido("SÃO JOÃO DO ", 60);  // in capitals, as the supplier's city is kept
    nf.TranspNome = Repetido("Transportes Ação ", 60);
    nf.TranspEnder = Repetido("Rodovia Fernão Dias ", 60);
    nf.TranspMun = Repetido("Pouso Alegre ", 60);
    nf.esp = Repetido("CAIXA ", 60);
    nf.marca = Repetido("AÇÃO ", 60);
    nf.infAdFisco = Repetido("Observação ao fisco ", 2000);
    nf.infCpl = Repetido("Observação complementar ", 5000);
    ImportarEntrada(Arquivo(nf, "maximos.xml"));

    ConferirColunasEntrada(Linha("notassai", "`NotaFiscal` = '800'", {}), {{"RazaoSocial", nf.EmitNome},
                                                                           {"Endereco", nf.EmitLgr},
                                                                           {"Num", nf.EmitNro},
                                                                           {"Bairro/Distrito", nf.EmitBairro},
                                                                           {"Municipio", nf.EmitMun},
                                                                           {"Transportador", nf.TranspNome},
                                                                           {"EnderecoTRANSP", nf.TranspEnder},
                                                                           {"MunicipioTRANSP", nf.TranspMun},
                                                                           {"Especie", nf.esp},
                                                                           {"Marca", nf.marca},
                                                                           {"OP1", p.xPed},
                                                                           {"OPCIONAL", nf.infAdFisco},
                                                                           {"Infcomplementar", nf.infCpl}});
    ConferirColunasEntrada(Linha("clientes", "`CNPJ` = '12345678000195'", {}), {{"Nome", nf.EmitNome},
                                                                                {"Endereco", nf.EmitLgr},
                                                                                {"NUM", nf.EmitNro},
                                                                                {"Bairro", nf.EmitBairro},
                                                                                {"Cidade", nf.EmitMun}});
    const TColunasEntrada item = {
        {"Descricao", produto}, {"Referencia", produto}, {"Fornecedor", nf.EmitNome}, {"Unidade", "PACOTE"}};
    ConferirColunasEntrada(Linha("estoque", "`CodBarra` = '1'", {}), item);
    ConferirColunasEntrada(Linha("materia", "`CodBarra` = '1'", {}), item);
    ConferirColunasEntrada(Linha("matforn", "`CodBarra` = '1'", {}), {{"Referencia", produto}, {"Unid", "PACOTE"}});
    ConferirColunasEntrada(
        Linha("itensnota", "`NumNota` = '800'", {}),
        {{"OP2", produto}, {"Descprod", produto}, {"FCI", p.nFCI}, {"INFO_FCI", p.infAdProd}, {"Unid", "PACOTE"}});
    EXPECT_EQ(MemoResp().find("cortado"), std::string::npos) << MemoResp();
    EXPECT_TRUE(MemoResp().ends_with("NOTA IMPORTADA COM SUCESSO")) << MemoResp();
}

// Description columns narrower than the import writes: the message, the size, the widening statements, and
// nothing imported.
TEST_F(EntradaNFe, DescricaoEstreita) {
    struct Caso {
        const char* tabela;
        const char* coluna;
        const char* mensagem;
    };
    const Caso casos[] = {{"itensnota", "Descprod", "necessario alterar o tamanho do campo Descricao em ITENSNOTA"},
                          {"estoque", "Descricao", "necessario alterar o tamanho do campo Descricao em estoque"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabela);
        Executar(std::string("ALTER TABLE ") + c.tabela + " MODIFY " + c.coluna + " VARCHAR(120)");
        prompter_.EsperarMensagem(c.mensagem);
        prompter_.EsperarMensagem("tamanho atual é 120");
        J().BitBtn9Click();
        const auto tamanho = Consultar(
            "SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND "
            "TABLE_NAME = ? AND COLUMN_NAME = ?",
            {Q(c.tabela), Q(c.coluna)});
        EXPECT_EQ(tamanho.at(0).at(0).toInt(), 200);
        EXPECT_EQ(Contar("itensnota"), 0);
    }
}

// "GRAVAR" on the CT-e tab while the editor stands on a purchase the entry import recorded, under "SIMPLES" (whose
// CT-e save drops the lines without an NF-e key and zeroes the ICMS): refused, saying what the record is; the
// purchase and its lines stay as they were.
TEST_F(EntradaNFe, GravarCTeRecusaACompra) {
    Regime("DC");
    TIniEstacao(TArquivoEstacao::Nota).Gravar(chave::TIPONOTA, "SIMPLES");
    ImportarEntrada(Arquivo(Entrada(47671, {Produto("Peça de reposição"), Produto("Óleo lubrificante")}), "nf.xml"));
    const std::string antes = Registros();
    ASSERT_EQ(DataSet("tblnota").FieldByName("NotaFiscal").AsString(), "47671");
    ASSERT_EQ(Contar("itensnota"), 2);

    J().PageControl->setCurrentIndex(1);
    prompter_.EsperarErro(
        "GRAVAR CTE: O registro 47671 é uma nota fiscal de entrada (compra de fornecedor) gravada por \"Carregar XML "
        "de NF Ent\", não um CT-e: ele não foi alterado.");
    ClicarComMouse(J().BitBtn12);
    EXPECT_EQ(Registros(), antes);
    EXPECT_EQ(DataSet("tblnota").FieldByName("NotaFiscal").AsString(), "47671");
}

// A line's "Especie" typed on a purchase shown under "SIMPLES", its cell editor left open: the refusal of "&Gravar",
// and of "Gravar e sair" at the program's end, drops the typing and says so, naming it with its value. After it
// "&Proxima CTE" stores nothing on the purchase and "&Sair" asks nothing.
TEST_F(EntradaNFe, CompraRecusadaDescartaODigitado) {
    Regime("DC");
    TIniEstacao(TArquivoEstacao::Nota).Gravar(chave::TIPONOTA, "SIMPLES");
    J().resize(1366, 768);
    J().show();
    J().PageControl->setCurrentIndex(1);
    prompter_.EsperarArquivo("Selecione a NFE", Arquivo(Entrada(47671, {Produto("Peça de reposição")}), "nf.xml"));
    ClicarComMouse(J().BitBtn9);
    const std::string antes = Registros();
    ASSERT_EQ(CelulaGradeItens(J(), 0, "Especie"), "87");

    const std::string recusa =
        "GRAVAR CTE: O registro 47671 é uma nota fiscal de entrada (compra de fornecedor) gravada por \"Carregar XML "
        "de NF Ent\", não um CT-e: ele não foi alterado.";
    const struct {
        const char* Caminho;
        std::function<void()> Recusar;
    } caminhos[] = {
        {"&Gravar",
         [&] {
             prompter_.EsperarErroIniciado(recusa);
             ClicarComMouse(J().BitBtn12);
         }},
        {"Gravar e sair",
         [&] {
             prompter_.EsperarEscolha(
                 "Há valores digitados e não gravados em:\n\n- CT-e em edição (aba CTES)\n\nO que deseja fazer antes "
                 "de sair do programa?",
                 {"Gravar e sair", "Descartar e sair", "Não sair"}, 0);
             prompter_.EsperarErroIniciado(recusa);
             prompter_.EsperarMensagem(
                 "Os valores digitados em \"CT-e em edição (aba CTES)\" não foram gravados: o programa continua "
                 "aberto.");
             ClicarComMouse(J().btnSair);
         }},
    };
    for (const auto& c : caminhos) {
        SCOPED_TRACE(c.Caminho);
        DigitarNaGradeItens(J(), 0, "Especie", "ZZ");
        c.Recusar();
        // The refusal names what it dropped, with its value.
        const auto mostrada = std::find_if(prompter_.Registro.rbegin(), prompter_.Registro.rend(),
                                           [&](const std::string& T) { return T.starts_with("erro: " + recusa); });
        ASSERT_NE(mostrada, prompter_.Registro.rend());
        EXPECT_NE(mostrada->find("\"Especie\" da linha 1: ZZ"), std::string::npos) << *mostrada;
        EXPECT_TRUE(J().isVisible());
        EXPECT_EQ(CelulaGradeItens(J(), 0, "Especie"), "87");
        ClicarComMouse(J().BitBtn3);
        EXPECT_EQ(Registros(), antes);
        EXPECT_EQ(DataSet("tblnota").FieldByName("NotaFiscal").AsString(), "47671");
    }
    ClicarComMouse(J().btnSair);
    EXPECT_FALSE(J().isVisible());
    EXPECT_EQ(Registros(), antes);
}

// The payment group gives a purchase its form and condition, never its total: an NF-e "sem pagamento" (tPag 90,
// nothing paid and no indicator, as suppliers send it), one paid with change given and one paid in two ways are
// each recorded with the invoice's vNF.
TEST_F(EntradaNFe, TotalDaNotaNaoDoPagamento) {
    struct Caso {
        const char* Nome;
        std::vector<TPagamentoTeste> Pagamentos;
        std::string vTroco, Condicao, Forma;
    };
    const Caso casos[] = {
        {"sem pagamento", {{"", "90", "0.00"}}, "", Nulo, "SemPagamento"},
        {"com troco", {{"0", "01", "100000.00"}}, "4299.32", "A VISTA", "Dinheiro"},
        {"dois pagamentos", {{"1", "15", "700.68"}, {"0", "03", "95000.00"}}, "", "A PRAZO", "BoletoBancario"},
    };
    int numero = 26662;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        TProdutoTeste p = Produto("Bobina de aço " + std::to_string(++numero));
        p.qCom = "1.0000";
        p.vUnCom = "95700.6800000000";
        p.vProd = "95700.68";
        p.ICMS =
            "<ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>95700.68</vBC><pICMS>12.0000</pICMS>"
            "<vICMS>11484.08</vICMS></ICMS00>";
        TNFeTeste nf = Entrada(numero, {p});
        nf.vBC = nf.vProd = nf.vNF = "95700.68";
        nf.vICMS = "11484.08";
        nf.Pagamentos = c.Pagamentos;
        nf.vTroco = c.vTroco;
        prompter_.EsperarArquivo("Selecione a NFE", Arquivo(nf, "pagamento.xml"));
        ClicarComMouse(J().BitBtn9);
        ConferirColunasEntrada(Linha("notassai", "`NotaFiscal` = ?", {Q(std::to_string(numero))}),
                               {{"ValorTotalNOTA", "95700.68"},
                                {"ValorTotalProdutos", "95700.68"},
                                {"CondicaoPag", c.Condicao},
                                {"tipopag", c.Forma}});
    }
}

}  // namespace
