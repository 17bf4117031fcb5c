#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

#include "CTeIlegivel.h"
#include "EditorCteFixture.h"
#include "TestPaths.h"
#include "app/JanelasTeste.h"
#include "app/base/ArquivosEstacao.h"
#include "app/base/Prompter.h"
#include "app/base/RadioGroup.h"
#include "app/base/SeletoresCte.h"
#include "app/cte/nota.h"
#include "app/dados/module.h"
#include "fiscal/cte/ROZuCTe.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace {

// Stand-ins for the pickers of the other desks: each counts its openings, keeps what it was handed and writes
// what the picking window writes.
struct TCidadeFalsa : TSeletorCidade {
    int vezes = 0;
    bool escolher = true;
    void MostrarModal(const TEdicaoCte& E) override {
        ++vezes;
        if (!escolher) return;
        E.cMunIni1 = "3106200";
        E.xmun1 = "Belo Horizonte";
        E.ufmun1 = "MG";
        Prompter().Mensagem("Cidade de origem foi alterada p/ Belo Horizonte UF MG Codigo 3106200");
    }
};

struct TClientesFalso : TSeletorClientes {
    std::vector<std::string> chamadas;
    void Mostrar(const TEdicaoCte&, const std::string& Modo, const TTaxasCliente& T) override {
        chamadas.push_back(Modo + " " + T.ICMS + " " + T.PIS + " " + T.CONFINS);
    }
};

struct TPresumidoFalso : TSeletorClientesPresumido {
    std::vector<std::string> chamadas;
    void Mostrar(const TEdicaoCte&, const TTaxasCliente& T) override { chamadas.push_back(T.PIS + " " + T.CONFINS); }
};

struct TContagem : TJanelaDuplicatas, TSeletorPais, TSeletorContato {
    int vezes = 0;
    void Mostrar(const TEdicaoCte&) override { ++vezes; }
};

struct TTransportadorFalso : TSeletorTransportador {
    std::vector<std::string> modos;
    void Mostrar(const TEdicaoCte&, const std::string& Motorista) override { modos.push_back(Motorista); }
};

// Puts a new stand-in into the role and returns it.
template <class Falso, class TPapel>
Falso* Trocar(std::unique_ptr<TPapel>& Papel) {
    auto falso = std::make_unique<Falso>();
    Falso* p = falso.get();
    Papel = std::move(falso);
    return p;
}

class CamposEditor : public EditorCte {
protected:
    CamposEditor() {
        Executar(
            "INSERT INTO notassai (NotaFiscal, Saida, Codcidade, Municipio, Uf, Codest) VALUES "
            "('1', 'X', '3550308', 'São Paulo', 'SP', '35')");
        Executar(
            "INSERT INTO itensnota (NumNota, LocalEstoque, incluidomdfe, mdfeenviado) VALUES "
            "('1', '101', '1', '1'), ('1', '102', '1', '1')");
    }
    // Opens the window on record 1 as the processed test file's CT-e: the company's, series 1, in homologation.
    void AbrirComORegistroDoArquivoProcessado() {
        DefinirEmpresa(empresa_, "CNPJ", "12345678000199");
        Executar("UPDATE notassai SET Serie = '1'");
        Abrir();
        J().rgTipoAmb->SetItemIndex(1);
    }
    std::vector<std::string> FlagsLinhas() {
        std::vector<std::string> r;
        for (const auto& l : Consultar("SELECT CONCAT(incluidomdfe, mdfeenviado) FROM itensnota ORDER BY ITEM"))
            r.push_back(l[0].toString().toStdString());
        return r;
    }
};

// The lists hold exactly the editor's items in their order.
TEST_F(CamposEditor, ItensDasListas) {
    Abrir();
    const auto itens = [](QComboBox* c) {
        std::vector<std::string> r;
        for (int i = 0; i < c->count(); ++i) r.push_back(c->itemText(i).toStdString());
        return r;
    };
    const std::vector<std::string> naturezas = itens(J().combobox1);
    ASSERT_EQ(naturezas.size(), 29u);
    EXPECT_EQ(naturezas[0], "5352 Prestação de serviço de transporte a estab. industrial");
    EXPECT_EQ(naturezas[4], "5357 Prestação de serviço de transporte a não contribuinte");
    EXPECT_EQ(naturezas[16], "5359 Prest. serv. transp. de merc. dispensada de nota fiscal");
    EXPECT_EQ(naturezas[27], "2206 Anulação de valor de prestação de serv. de transporte.");
    EXPECT_EQ(naturezas[28], "1206 Anulação de valor de prestação de serv. de transporte.");
    EXPECT_EQ(naturezas[8], "1206 Anulação de valor de prestação de serv. de transporte");
    EXPECT_EQ(itens(J().DBComboBox2),
              (std::vector<std::string>{"0 - Normal", "1 - Complementar", "2 - Anulacao", "3 - Substituto"}));
    EXPECT_EQ(itens(J().DBComboBox3),
              (std::vector<std::string>{"Remetente", "Expedidor", "Recebedor", "Destinatario", "Outros"}));
    EXPECT_EQ(itens(J().DBComboBox1), (std::vector<std::string>{"A VISTA", "A PRAZO"}));
    EXPECT_EQ(itens(J().DBComboBox5),
              (std::vector<std::string>{"Dinheiro", "Cheque", "BoletoBancario", "SemPagamento", "CartaoCredito",
                                        "CartaoDebito", "CreditoLoja", "ValeAlimentacao", "ValeRefeicao",
                                        "ValePresente", "ValeCombustivel", "Outro"}));
    const std::vector<std::string> titulos = [&] {
        std::vector<std::string> r;
        const auto* m = J().dbgriditens->model();
        for (int c = 0; c < m->columnCount(); ++c)
            r.push_back(m->headerData(c, Qt::Horizontal).toString().toStdString());
        return r;
    }();
    const std::vector<std::string> primeiros = {
        "Num NF",    "Data",     "VLCarga",   "Peso B",   "Peso Liq",  "Valor Frete", "Vol",     "Especie",
        "Tot_pares", "Unid",     "Cidade",    "UF",       "CHAVE NFE", "CnpjCpf",     "InscEst", "Razao Social",
        "CEP",       "TELEFONE", "Codcidade", "Endereco", "Num",       "Bairro",      "Mdfe"};
    ASSERT_GT(titulos.size(), primeiros.size() + 3);
    EXPECT_EQ(std::vector<std::string>(titulos.begin(), titulos.begin() + primeiros.size()), primeiros);
    EXPECT_EQ(std::vector<std::string>(titulos.end() - 3, titulos.end()),
              (std::vector<std::string>{"Desoneracao", "FRETE", "mdfeenviado"}));
    for (const char* oculta : {"ITEM", "NumNota", "Preco", "LocalEstoque"})
        EXPECT_EQ(std::count(titulos.begin(), titulos.end(), oculta), 0) << oculta;
}

// "Gerar MDFE", ticked or unticked, clears both MDF-e flags of every line of the record.
TEST_F(CamposEditor, GerarMdfeLimpaAsMarcasDasLinhas) {
    Abrir();
    J().DBCheckBox8->click();
    EXPECT_EQ(FlagsLinhas(), (std::vector<std::string>{"00", "00"}));
    Executar("UPDATE itensnota SET incluidomdfe = '1', mdfeenviado = '1'");
    J().EditNotaFiscalExit();  // the lines read again
    J().DBCheckBox8->click();
    EXPECT_EQ(FlagsLinhas(), (std::vector<std::string>{"00", "00"}));
    Nota().Post();
    EXPECT_EQ(Coluna("1", "TipoDocFisc"), "0");
}

// The export "ok": unticked it only starts editing; ticked, an export without a foreign id gets the placeholder
// document, which the window keeps for the next export, and the border place asked is proposed next time.
TEST_F(CamposEditor, ExportacaoOk) {
    Abrir();
    TContagem* paises = Trocar<TContagem>(J().Seletores().Pais);
    J().BitBtn60->click();
    EXPECT_EQ(Nota().State(), TDataSetState::dsEdit);
    EXPECT_EQ(Nota().FieldByName("Cfop").AsString(), "");
    EXPECT_EQ(paises->vezes, 0);

    J().DBCheckBox6->click();
    prompter_.EsperarPergunta("INFORME SIGLA/ESTADO P/ SAIDA DA MERCADORIA", "LOCAL DA FRONTEIRA", "", "Foz/PR");
    J().BitBtn60->click();
    Nota().Post();
    const std::pair<const char*, const char*> colunas[] = {
        {"Cnpj/Cpf", "99999999000000"}, {"Cfop", "7101"}, {"Cst", "300"}, {"BALSA", "1"}};
    for (const auto& [campo, valor] : colunas) {
        SCOPED_TRACE(campo);
        EXPECT_EQ(Coluna("1", campo), valor);
    }
    EXPECT_EQ(J().IDestrangeiro, "99999999000000");
    EXPECT_EQ(paises->vezes, 1);
    prompter_.EsperarPergunta("INFORME SIGLA/ESTADO P/ SAIDA DA MERCADORIA", "LOCAL DA FRONTEIRA", "Foz/PR",
                              std::nullopt);
    J().BitBtn60->click();
    EXPECT_EQ(J().localFronteira, "Foz/PR");
}

// The city pick copies the record's city first, then writes the chosen one (state code from the IBGE code); closed
// without a pick it writes what an earlier pick left.
TEST_F(CamposEditor, EscolhaDaCidade) {
    Abrir();
    TCidadeFalsa* cidade = Trocar<TCidadeFalsa>(J().Seletores().Cidade);
    prompter_.EsperarMensagem("Cidade de origem foi alterada p/ Belo Horizonte UF MG Codigo 3106200");
    J().BitBtn68->click();
    EXPECT_EQ(J().codmunnormal, "3550308");
    EXPECT_EQ(J().cidadenormal, "São Paulo");
    EXPECT_EQ(J().ufnormal, "SP");
    EXPECT_EQ(J().codestnormal, "35");
    Nota().Post();
    const std::pair<const char*, const char*> colunas[] = {
        {"Codcidade", "3106200"}, {"Municipio", "Belo Horizonte"}, {"Uf", "MG"}, {"Codest", "31"}};
    for (const auto& [campo, valor] : colunas) {
        SCOPED_TRACE(campo);
        EXPECT_EQ(Coluna("1", campo), valor);
    }
    EXPECT_EQ(J().EditMunicipio->text(), "Belo Horizonte");

    cidade->escolher = false;
    Executar("UPDATE notassai SET Municipio = 'Contagem'");
    Nota().Refresh();
    J().BitBtn68->click();
    Nota().Post();
    EXPECT_EQ(Coluna("1", "Municipio"), "Belo Horizonte");
    EXPECT_EQ(cidade->vezes, 2);
}

// "C&LI" logs the edit and opens the client picker of the regime nota.ini names, with its rates.
TEST_F(CamposEditor, ClientePorRegime) {
    Abrir();
    TClientesFalso* simples = Trocar<TClientesFalso>(J().Seletores().Clientes);
    TPresumidoFalso* presumido = Trocar<TPresumidoFalso>(J().Seletores().ClientesPresumido);
    const std::tuple<const char*, std::vector<std::string>, std::vector<std::string>> casos[] = {
        {"SIMPLES", {"CLI 12 0,65 3"}, {}},
        {"PRESUMIDO", {}, {"0,65 3"}},
        {"SIMPLES EX LIMITE", {}, {}},
    };
    for (const auto& [regime, esperadoSimples, esperadoPresumido] : casos) {
        SCOPED_TRACE(regime);
        simples->chamadas.clear();
        presumido->chamadas.clear();
        GravarNota(chave::TIPONOTA, regime);
        J().BitBtn1->click();
        EXPECT_EQ(J().regime, regime);
        EXPECT_EQ(simples->chamadas, esperadoSimples);
        EXPECT_EQ(presumido->chamadas, esperadoPresumido);
        EXPECT_EQ(UltimaLinhaLog(), "Editando CTE 1 User u 01/10/2030 14:05:09");
    }
}

// A nature typed longer than the CT-e takes (60 characters) is refused at its box: it stops at the limit, says so
// beside the box, and the record gets what the box shows.
TEST_F(CamposEditor, NaturezaDigitadaParaNoLimiteDoCTe) {
    Abrir();
    const std::string longa = "5353 Prestação de serviço de transporte a estabelecimento comercial de Ação";
    Digitar(J().combobox1, longa);
    const std::string mostrada = J().combobox1->currentText().toStdString();
    EXPECT_EQ(mostrada, Utf8Prefixo(longa, 60));
    EXPECT_EQ(QToolTip::text().toStdString(), "NaturezaOp: no máximo 60 caracteres, o que o CT-e leva");
    J().resize(1366, 768);
    GravarImagem(&J(), "natureza-no-limite");
    SairDoControle(J().combobox1);
    Nota().Post();
    EXPECT_EQ(Coluna("1", "NaturezaOp"), mostrada);
}

// Leaving "Cnpj/Cpf" with a CPF (11 digits, punctuation aside) shows the nature for a non-contributor; a CNPJ
// leaves the nature as it was.
TEST_F(CamposEditor, CpfMudaANatureza) {
    Abrir();
    J().combobox1->setEditText("5353");
    Digitar(J().EditCnpjCpf, "12.345.678/0001-95");
    SairDoControle(J().EditCnpjCpf);
    EXPECT_EQ(J().combobox1->currentText(), "5353");
    Digitar(J().EditCnpjCpf, "123.456.789-09");
    SairDoControle(J().EditCnpjCpf);
    EXPECT_EQ(J().combobox1->currentText(), "Venda para Não Contribuinte");
}

// The boxes of numbers, documents, zip codes and dates take what fits their format and refuse letters where they
// are typed: the record keeps the value it had.
TEST_F(CamposEditor, FormatosRecusamLetras) {
    Abrir();
    const struct {
        QLineEdit* edit;
        const char *campo, *aceito, *recusado;
    } casos[] = {
        {J().DBEdit3, "Serie", "12", "1A"},
        {J().EditCnpjCpf, "Cnpj/Cpf", "12.345.678/0001-95", "12345ABC"},
        {J().EditCep, "Cep", "30130-000", "3013O-000"},
        {J().DBEdit58, "Quantidade", "15", "dez"},
        {J().EditDataEmissao, "DataEmissao", "05/03/2031", "amanhã"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        Digitar(c.edit, c.aceito);
        EXPECT_EQ(c.edit->text().toStdString(), c.aceito);
        Digitar(c.edit, c.recusado);
        EXPECT_EQ(c.edit->text().toStdString(), c.aceito);
        SairDoControle(c.edit);
        EXPECT_EQ(Nota().FieldByName(c.campo).AsString().find_first_of("ABCOdezamnhã"), std::string::npos);
    }
}

// "Ok" takes the CFOP from the nature chosen; leaving "Forma de Pagamento" on "A PRAZO" opens the instalments,
// every time; on "A VISTA" nothing opens. The contact and carrier pickers open as asked.
TEST_F(CamposEditor, NaturezaPagamentoContatoETransportador) {
    Abrir();
    J().combobox1->setCurrentIndex(12);
    J().combobox1->activated(12);
    J().BitBtn18->click();
    Nota().Post();
    EXPECT_EQ(Coluna("1", "Cfop"), "5351");
    // A chosen nature is stored whole.
    EXPECT_EQ(Coluna("1", "NaturezaOp"), "5351 Prest. serv. transp. p/ exec. serv. da mesma natureza");

    TContagem* duplicatas = Trocar<TContagem>(J().Seletores().Duplicatas);
    SairDoControle(J().DBComboBox1);
    EXPECT_EQ(duplicatas->vezes, 0);
    J().DBComboBox1->setCurrentIndex(1);
    J().DBComboBox1->activated(1);
    SairDoControle(J().DBComboBox1);
    SairDoControle(J().DBComboBox1);
    EXPECT_EQ(duplicatas->vezes, 2);
    EXPECT_EQ(Nota().FieldByName("CondicaoPag").AsString(), "A PRAZO");

    TContagem* contato = Trocar<TContagem>(J().Seletores().Contato);
    TTransportadorFalso* transp = Trocar<TTransportadorFalso>(J().Seletores().Transportador);
    J().BitBtn36->click();
    J().BitBtn32->click();
    EXPECT_EQ(contato->vezes, 1);
    EXPECT_EQ(transp->modos, (std::vector<std::string>{""}));
}

// "Atualizar" stores what was typed.
TEST_F(CamposEditor, AtualizarGrava) {
    Abrir();
    Digitar(J().DBEdit39, "Maria Conceição");
    J().BitBtn61->click();
    EXPECT_EQ(Coluna("1", "nomecliente"), "Maria Conceição");
    EXPECT_FALSE(J().Modulo().zconection_talvi.EmTransacao());
}

// The processed CT-e loader stores key, protocol and the sent flag; a file without a protocol changes nothing.
TEST_F(CamposEditor, CarregarCteProcessado) {
    AbrirComORegistroDoArquivoProcessado();
    prompter_.EsperarArquivo("Selecione a CTE", ArquivoDadosTeste("cte/cteProc_rodoviario.xml"));
    J().BitBtn48->click();
    EXPECT_EQ(Coluna("1", "Chave_acesso"), "35230312345678000199570010000000011000000010");
    EXPECT_EQ(Coluna("1", "Protocolo"), "135230000000001");
    EXPECT_EQ(Coluna("1", "Enviada"), "1");
    EXPECT_EQ(Nota().State(), TDataSetState::dsEdit);
    EXPECT_EQ(J().EditNotaFiscal->text(), "1");
    EXPECT_EQ(J().ROZuCTe1().Conhecimentos().Count(), 0);
    ASSERT_FALSE(prompter_.Registro.empty());
    EXPECT_NE(prompter_.Registro.back().find(empresa_ + "/CTE | Arquivos cte (*-cte.XML)|*-cte.XML|"),
              std::string::npos)
        << prompter_.Registro.back();

    Nota().Cancel();
    Executar("UPDATE notassai SET Chave_acesso = NULL, Protocolo = NULL, Enviada = 0");
    Nota().Refresh();
    const std::string semProtocolo = ArquivoDadosTeste("cte/cte57.xml");
    prompter_.EsperarArquivo("Selecione a CTE", semProtocolo);
    prompter_.EsperarMensagem("O arquivo " + semProtocolo +
                              " não tem o protocolo de autorização do CT-e; o registro não foi alterado.");
    J().BitBtn48->click();
    EXPECT_EQ(Coluna("1", "Enviada"), "0");
    EXPECT_EQ(Coluna("1", "Protocolo"), "");
    EXPECT_EQ(Nota().State(), TDataSetState::dsBrowse);

    prompter_.EsperarArquivo("Selecione a CTE", std::nullopt);
    J().BitBtn48->click();
    EXPECT_EQ(Nota().State(), TDataSetState::dsBrowse);
}

// A file of several CT-e: its first one gives the key and the protocol, and no other is read.
TEST_F(CamposEditor, CarregarCteProcessadoDeArquivoDeVarios) {
    AbrirComORegistroDoArquivoProcessado();
    const std::string arquivo = PastaTemporariaTeste() + "/varios-cte.xml";
    GravarArquivoTexto(arquivo, ComCTeIlegivelDepois(LerArquivoBytes(ArquivoDadosTeste("cte/cteProc_rodoviario.xml"))));
    prompter_.EsperarArquivo("Selecione a CTE", arquivo);
    J().BitBtn48->click();
    EXPECT_EQ(Coluna("1", "Chave_acesso"), "35230312345678000199570010000000011000000010");
    EXPECT_EQ(Coluna("1", "Protocolo"), "135230000000001");
    EXPECT_EQ(Coluna("1", "Enviada"), "1");
}

// Each help panel's "?" and its closing button are the same toggle between its top and the parked -1400.
TEST_F(CamposEditor, PaineisDeAjuda) {
    Abrir();
    const std::tuple<QAbstractButton*, QAbstractButton*, QWidget*, int> casos[] = {
        {J().BitBtn50, J().BitBtn49, J().Panel6, 100},
        {J().BitBtn20, J().BitBtn39, J().Panel7, 100},
        {J().BitBtn56, J().BitBtn56, J().Panel8, 21},
    };
    for (const auto& [abrir, fechar, painel, topo] : casos) {
        SCOPED_TRACE(painel->objectName().toStdString());
        EXPECT_TRUE(painel->isHidden());
        EXPECT_EQ(painel->y(), -1400);
        abrir->click();
        EXPECT_FALSE(painel->isHidden());
        EXPECT_EQ(painel->y(), topo);
        fechar->click();
        EXPECT_TRUE(painel->isHidden());
        EXPECT_EQ(painel->y(), -1400);
        abrir->click();
        abrir->click();
        EXPECT_TRUE(painel->isHidden());
    }
    prompter_.EsperarMensagem(
        "Informações Complementares de Interesse do Contribuinte Pode-se informar qualquer tipo de observação que "
        "seja do interesse do contribuinte, conteúdo livre.");
    prompter_.EsperarMensagem(
        "ex: mensagens referentes ao não recebimento do boleto, quantidade de pares, mensagem contendo o site para o "
        "cliente baixar o arquivo XML, etc.)");
    J().SpeedButton3->click();
    EXPECT_FALSE(J().Panel8->isHidden());
    EXPECT_EQ(J().Panel8->y(), 21);

    J().PageControl->setCurrentIndex(4);
    J().btnHistorico->click();
    EXPECT_FALSE(J().PanelHist->isHidden());
    J().BitBtn65->click();
    EXPECT_TRUE(J().PanelHist->isHidden());
}

// The tab with a record and two lines, and with a help panel open, as PNG files under build/artefacts/app.
TEST_F(CamposEditor, ImagemDaAba) {
    Executar(
        "UPDATE notassai SET RazaoSocial = 'Distribuidora Ação Ltda', `Cnpj/Cpf` = '12.345.678/0001-95', "
        "Endereco = 'Rua das Flores', Num = '120', `Bairro/Distrito` = 'Centro', Cep = '01001-000', "
        "NaturezaOp = '5353  Prestação de servico de transporte a estabelecimento comercial', Cfop = '5353', "
        "Serie = '1', OP4 = '57', DataEmissao = '2030-10-01', DataSaidaEntrada = '2030-10-01', "
        "PRedBC = 'AGUARDANDO', CondicaoPag = 'A VISTA', tipopag = 'Dinheiro', REPRES_PED = '0 - Normal', "
        "Campo4 = 'Remetente', ValorTotalNOTA = 1250.5, ValorTotalProdutos = 1250.5, ALIQICMS = '12', "
        "OPCIONAL = 'Entrega agendada com o destinatário.'");
    Executar(
        "UPDATE itensnota SET IPI = '30/09/2030', ValorTotal = 15320.4, QteComprada = '850,5', "
        "Cor = '35230912345678000199550010000012341000012345', Descprod = 'Mercearia São José', "
        "FCI = 'Campinas', Modbc = 'SP'");
    Abrir();
    J().showNormal();  // the creation maximizes it to the offscreen screen
    QApplication::processEvents();
    J().resize(1366, 768);
    QApplication::processEvents();
    ASSERT_EQ(J().dbgriditens->model()->rowCount(), 2);
    const QImage imagem(QString::fromStdString(GravarImagem(&J(), "editor-cte")));
    EXPECT_EQ(imagem.size(), J().size());
    J().BitBtn20->click();
    QApplication::processEvents();
    GravarImagem(&J(), "editor-cte-ajuda");
    J().BitBtn20->click();
    J().resize(1600, 1000);
    QApplication::processEvents();
    GravarImagem(&J(), "editor-cte-grande");
}

}  // namespace
