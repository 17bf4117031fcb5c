#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include "ImportacaoNFeFixture.h"
#include "app/CliqueMouse.h"
#include "app/backoffice/sintegra/SINTEGRA.h"
#include "app/base/RotinasGerais.h"
#include "app/base/TextoQt.h"
#include "app/cte/nota.h"
#include "app/dados/module.h"
#include "platform/db/DataSet.h"

namespace {

// The recipient of the NF-e of a case: a company, a person, or a recipient abroad with or without a foreign
// identification; Registrado is the document the records and the clients keep for it.
struct TDestinatario {
    const char* Nome;
    const char* Tag;
    const char* Documento;
    const char* Registrado;
    bool Exterior;
};
constexpr TDestinatario Destinatarios[] = {
    {"empresa", "CNPJ", "11222333000181", "11222333000181", false},
    {"pessoa", "CPF", "12345678909", "12345678909", false},
    {"exterior com identificação", "idEstrangeiro", "AR20123456789", "AR20123456789", true},
    {"exterior sem identificação", "idEstrangeiro", "", "99999999000000", true},
};

// Our own signed test NF-e (processed, with its protocol) to that recipient; abroad as an export NF-e gives it.
TNFeTeste NFeCom(const TDestinatario& D, int Numero) {
    TNFeTeste nf;
    nf.Processada = true;
    nf.nNF = std::to_string(Numero);
    nf.Chave = ChaveTeste(Numero);
    nf.DestTag = D.Tag;
    nf.DestDoc = D.Documento;
    if (std::string(D.Tag) == "CPF") nf.DestIE.clear();
    if (!D.Exterior) return nf;
    nf.idDest = "3";
    nf.DestNome = "Importadora del Sur Sociedad Anónima";
    nf.DestIE.clear();
    nf.DestLgr = "Avenida Corrientes";
    nf.DestNro = "1234";
    nf.DestBairro = "San Nicolás";
    nf.DestCMun = "9999999";
    nf.DestMun = "EXTERIOR";
    nf.DestUF = "EX";
    nf.DestCEP.clear();
    nf.DestFone.clear();
    nf.DestCPais = "639";
    nf.DestXPais = "ARGENTINA";
    return nf;
}

// The program on its company with CT-e records 7, 8 and 9, its main window shown: every road that reads an NF-e's
// parties into the records, driven by clicks.
class DestinatarioNFe : public ImportacaoNFe {
public:
    DestinatarioNFe() {
        J().resize(1366, 768);
        J().show();
    }

    // "Carregar Xmls" on CT-e 8, then its line stored.
    void CarregarXmls(const TNFeTeste& NF) {
        IrPara("8");
        prompter_.EsperarArquivo("Selecione a NFE", Arquivo(NF, "cte-" + NF.nNF + ".xml"));
        ClicarComMouse(J().BitBtn7);
        Gravar();
    }
    // "Carregar XML de NF Ent" of the main window.
    void EntradaPrincipal(const TNFeTeste& NF) {
        prompter_.EsperarArquivo("Selecione a NFE", Arquivo(NF, "entrada-" + NF.nNF + ".xml"));
        ClicarComMouse(J().BitBtn9);
    }
    // "Carregar xml saidas" of the SINTEGRA window.
    void SaidaSintegra(const TNFeTeste& NF) {
        prompter_.EsperarArquivo("Selecione a NFE", Arquivo(NF, "saida-" + NF.nNF + ".xml"));
        prompter_.EsperarMensagem("NOVO CLIENTE CADASTRADO.");
        ClicarComMouse(BotaoSintegra("BitBtn45"));
    }
    // "Carregar XML de NF Ent" of the SINTEGRA window, the product taken as new (the stock emptied first).
    void EntradaSintegra(const TNFeTeste& NF) {
        for (const char* tabela : {"estoque", "materia", "matforn"}) Executar(std::string("DELETE FROM ") + tabela);
        prompter_.EsperarArquivo("Selecione a NFE", Arquivo(NF, "entrada-sintegra-" + NF.nNF + ".xml"));
        prompter_.EsperarPergunta("informe novo codigo do produto", "P1 Peça de reposição Codigo sugerido: 1", "", "");
        prompter_.EsperarPergunta("Tipo Mercadoria",
                                  "Peça de reposição Defina Tipo de Mercadoria: 00-revenda 01-materia 02-embalagem "
                                  "03-em processo 04-Prod Acab 07-Uso/Cons 99-outros",
                                  "", "00");
        ClicarComMouse(BotaoSintegra("BitBtn26"));
    }

    // A button of the SINTEGRA window of the main window, made and shown at its first use.
    QPushButton* BotaoSintegra(const char* Nome) {
        if (!sintegra_) {
            sintegra_ = new TFRMSINTEGRA(Modulo(), &J());
            sintegra_->show();
        }
        auto* botao = sintegra_->findChild<QPushButton*>(Nome);
        if (!botao) throw std::runtime_error(std::string("no button ") + Nome);
        return botao;
    }
    QPointer<TFRMSINTEGRA> sintegra_;
};

// Each NF-e loaded through each road (the clients emptied before each): the line or record takes its key, total and
// party, the recipient abroad under its foreign identification or the export placeholder, and the client row is
// registered under the same document; "Carregar Xmls" makes it the window's identification of the export.
TEST_F(DestinatarioNFe, CadaCaminhoRegistraODestinatario) {
    struct TCaminho {
        const char* Nome;
        void (DestinatarioNFe::*Carregar)(const TNFeTeste&);
    };
    const TCaminho caminhos[] = {
        {"Carregar Xmls", &DestinatarioNFe::CarregarXmls},
        {"Carregar xml saidas", &DestinatarioNFe::SaidaSintegra},
        {"Carregar XML de NF Ent (principal)", &DestinatarioNFe::EntradaPrincipal},
        {"Carregar XML de NF Ent (SINTEGRA)", &DestinatarioNFe::EntradaSintegra},
    };
    int numero = 100;
    int linhasDo8 = 0;  // the lines "Carregar Xmls" added to record 8, whose cargo value is theirs
    for (const TDestinatario& d : Destinatarios) {
        for (const TCaminho& c : caminhos) {
            SCOPED_TRACE(std::string(d.Nome) + " / " + c.Nome);
            const TNFeTeste nf = NFeCom(d, ++numero);
            Executar("DELETE FROM clientes");
            (this->*c.Carregar)(nf);
            const std::string caminho = c.Nome;
            if (caminho == "Carregar Xmls") {
                ++linhasDo8;
                ConferirColunasNFe(Linha("itensnota", "`Cor` = ?", {Q(nf.Chave)}), {{"NumNota", "8"},
                                                                                    {"LocalEstoque", nf.nNF},
                                                                                    {"ValorTotal", "300"},
                                                                                    {"QteComprada", "20,25"},
                                                                                    {"OP1", "Peça de reposição"},
                                                                                    {"XPED", d.Registrado},
                                                                                    {"Descprod", nf.DestNome},
                                                                                    {"FCI", nf.DestMun},
                                                                                    {"Modbc", nf.DestUF},
                                                                                    {"ICMSSN900", nf.DestCPais},
                                                                                    {"ICMSSN202", nf.DestXPais}});
                ConferirColunasNFe(Linha("notassai", "`NotaFiscal` = '8'", {}),
                                   {{"Cnpj/Cpf", nf.EmitCNPJ}, {"VL_NT", std::to_string(300 * linhasDo8)}});
                if (d.Exterior) {
                    EXPECT_EQ(J().IDestrangeiro, d.Registrado);
                }
            } else if (caminho == "Carregar xml saidas") {
                ConferirColunasNFe(Linha("notassai", "`NotaFiscal` = ?", {Q(nf.nNF)}), {{"Saida", "X"},
                                                                                        {"Chave_acesso", nf.Chave},
                                                                                        {"ValorTotalNOTA", "300"},
                                                                                        {"Cnpj/Cpf", d.Registrado},
                                                                                        {"RazaoSocial", nf.DestNome},
                                                                                        {"Uf", nf.DestUF}});
            } else {
                ConferirColunasNFe(
                    Linha("notassai", "`NotaFiscal` = ?", {Q(nf.nNF)}),
                    {{"ValorTotalNOTA", "300"}, {"Cnpj/Cpf", nf.EmitCNPJ}, {"RazaoSocial", nf.EmitNome}});
                ConferirColunasNFe(Linha("clientes", "`CNPJ` = ?", {Q(nf.EmitCNPJ)}),
                                   {{"Nome", nf.EmitNome}, {"Fornecedor", "1"}, {"Cidade", "SÃO PAULO"}});
                continue;
            }
            ConferirColunasNFe(
                Linha("clientes", "`CNPJ` = ?", {Q(d.Registrado)}),
                {{"Nome", nf.DestNome}, {"Cliente", "1"}, {"Cidade", Maiusculas(nf.DestMun)}, {"Estado", nf.DestUF}});
        }
    }
}

// Field by field, what a dataset shows in its current row (NULL as "<null>"), its state and its rows.
struct TRegistroMostrado {
    TDataSetState Estado;
    int Linhas;
    std::vector<std::string> Valores;
};
TRegistroMostrado Mostrado(TDataSet& D) {
    TRegistroMostrado r{D.State(), D.RecordCount(), {}};
    for (int i = 0; i < D.FieldCount(); ++i) {
        const QVariant v = D.Fields(i).Value();
        r.Valores.push_back(D.Fields(i).FieldName() + "=" + (v.isNull() ? "<null>" : v.toString().toStdString()));
    }
    return r;
}
void ConferirIgual(const TRegistroMostrado& Antes, TDataSet& D) {
    const TRegistroMostrado depois = Mostrado(D);
    EXPECT_EQ(depois.Estado, Antes.Estado);
    EXPECT_EQ(depois.Linhas, Antes.Linhas);
    EXPECT_EQ(depois.Valores, Antes.Valores);
}

// A load that fails midway (the recipient refused by the server after the new issuer was registered, the record
// edited and the line begun) leaves CT-e 8 exactly as it was: the line of the first NF-e still pending, the record
// still holding its sender, no client of the second NF-e, the file where it was; the error names the NF-e and says
// so. The next save stores the first line alone, and the same file loads once the server takes the recipient.
TEST_F(DestinatarioNFe, CargaQueFalhaDeixaOCteComoEstava) {
    IrPara("8");
    TNFeTeste primeira = NFeCom(Destinatarios[0], 201);
    prompter_.EsperarArquivo("Selecione a NFE", Arquivo(primeira, "primeira.xml"));
    ClicarComMouse(J().BitBtn7);
    TDataSet &nota = DataSet("tblnota"), &itens = DataSet("tblitensnota");
    const TRegistroMostrado notaAntes = Mostrado(nota), linhaAntes = Mostrado(itens);
    ASSERT_EQ(linhaAntes.Estado, TDataSetState::dsInsert);
    const int clientes = Contar("clientes");

    Executar(
        "CREATE TRIGGER `recusa` BEFORE INSERT ON `clientes` FOR EACH ROW IF NEW.CNPJ = 'AR20123456789' THEN "
        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'cadastro recusado'; END IF");
    TNFeTeste segunda = NFeCom(Destinatarios[2], 202);
    segunda.EmitCNPJ = "98765432000198";
    const std::string arquivo = Arquivo(segunda, "segunda.xml");
    prompter_.EsperarArquivo("Selecione a NFE", arquivo);
    prompter_.EsperarErroIniciado("Carregar Xmls: A NF-e 202 não foi carregada, e o CT-e 8 ficou como estava antes: ");
    ClicarComMouse(J().BitBtn7);

    ConferirIgual(notaAntes, nota);
    ConferirIgual(linhaAntes, itens);
    EXPECT_EQ(Contar("clientes"), clientes);
    EXPECT_TRUE(std::filesystem::exists(arquivo));
    EXPECT_EQ(J().IDestrangeiro, "");
    Gravar();
    EXPECT_EQ(Contar("itensnota"), 1);
    EXPECT_FALSE(Linha("itensnota", "`Cor` = ?", {Q(primeira.Chave)}).empty());
    EXPECT_EQ(Linha("notassai", "`NotaFiscal` = '8'", {}).at("Cnpj/Cpf"), primeira.EmitCNPJ);

    Executar("DROP TRIGGER `recusa`");
    prompter_.EsperarArquivo("Selecione a NFE", arquivo);
    ClicarComMouse(J().BitBtn7);
    Gravar();
    EXPECT_EQ(Contar("itensnota"), 2);
    EXPECT_EQ(Linha("itensnota", "`Cor` = ?", {Q(segunda.Chave)}).at("XPED"), "AR20123456789");
    EXPECT_EQ(Linha("notassai", "`NotaFiscal` = '8'", {}).at("Cnpj/Cpf"), "98765432000198");
}

}  // namespace
