// "GERAR CTE" decides from the record the server holds, and a kept answer counts only in its own environment: the
// program started on its company, a second station on the same databases (a data module of its own, writing the
// record as its own roads leave it), the fake authority over HTTPS and the local SMTP peer.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QByteArray>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include "EmissaoEnvioFixture.h"
#include "FakeAuthority.h"
#include "RetransmissorBanco.h"
#include "Schemas.h"
#include "ServicosCTeTeste.h"
#include "SmtpPeerFixture.h"
#include "TestCertificates.h"
#include "app/CliqueMouse.h"
#include "app/JanelasTeste.h"
#include "app/base/ArquivosEstacao.h"
#include "app/base/Prompter.h"
#include "app/base/RadioGroup.h"
#include "app/base/TarefaFiscal.h"
#include "app/cte/nota.h"
#include "app/cte/registro/AutorizacaoCTe.h"
#include "app/dados/ConfiguracaoBanco.h"
#include "app/dados/module.h"
#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/dfe/RespostaGuardada.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Arquivos.h"
#include "print/FerramentasPdf.h"

namespace {

// The protocol station B's issue of the CT-e Numero was authorized under: one per CT-e, as the authority gives them.
std::string ProtocoloOutraEstacao(const std::string& Numero) {
    return "13100000000" + QString("%1").arg(std::stoi(Numero), 4, 10, QChar('0')).toStdString();
}

// Another station on the program's databases, with a data module of its own; it writes the record as its own roads
// leave it.
class TOutraEstacao {
public:
    explicit TOutraEstacao(Tfrmmodule& Primeira) {
        modulo_.ConfigurarConexoes({Primeira.zconection_talvi.Parametros(), Primeira.zconection_talviemp.Parametros()});
        modulo_.zconection_talviemp.Conectar();
        modulo_.zconection_talvi.Conectar();
    }
    // Its copy of the record Numero, read now.
    TDataSet& Registro(const std::string& Numero) {
        TDataSet& nota = modulo_.DataSet("tblnota");
        if (nota.Active())
            nota.Refresh();
        else
            nota.Open();
        EXPECT_TRUE(nota.Locate("NotaFiscal", {QString::fromStdString(Numero)}));
        return nota;
    }
    // Its issue of the CT-e, authorized under its own protocol.
    void Emitir(const std::string& Numero, const std::string& Chave) {
        GravarAutorizacaoCTe(Registro(Numero), {Numero, Chave, ProtocoloOutraEstacao(Numero), "131000000000076"});
    }
    // A column of the record set and saved, as its editor saves a box ticked.
    void Marcar(const std::string& Numero, const char* Campo, const char* Valor) {
        TDataSet& nota = Registro(Numero);
        nota.Edit();
        nota.FieldByName(Campo).SetAsString(Valor);
        nota.Post();
    }

private:
    Tfrmmodule modulo_;
};

// The scripted prompter, with a step run while the clerk reads the confirmation Texto, before it is answered.
class TDuranteConfirmacao : public TPrompter {
public:
    TDuranteConfirmacao(TPrompter& Roteiro, std::string Texto, std::function<void()> Passo)
        : roteiro_(Roteiro), texto_(std::move(Texto)), passo_(std::move(Passo)) {
        DefinirPrompter(this);
    }
    ~TDuranteConfirmacao() override { DefinirPrompter(&roteiro_); }

    bool Confirmar(const std::string& Texto) override {
        if (Texto == texto_) passo_();
        return roteiro_.Confirmar(Texto);
    }
    void Mensagem(const std::string& Texto) override { roteiro_.Mensagem(Texto); }
    void Erro(const std::string& Texto) override { roteiro_.Erro(Texto); }
    void Bipe() override { roteiro_.Bipe(); }
    std::optional<std::string> PerguntarTexto(const std::string& Titulo, const std::string& Rotulo,
                                              const std::string& Inicial) override {
        return roteiro_.PerguntarTexto(Titulo, Rotulo, Inicial);
    }
    std::optional<std::string> AbrirArquivo(const std::string& Titulo, const std::string& Pasta,
                                            const std::string& Filtro, const std::string& Extensao) override {
        return roteiro_.AbrirArquivo(Titulo, Pasta, Filtro, Extensao);
    }

private:
    TPrompter& roteiro_;
    std::string texto_;
    std::function<void()> passo_;
};

// The last text shown that begins with Inicio ("erro: GERAR CTE: …"); empty when none did.
std::string Mostrado(const std::vector<std::string>& Registro, const std::string& Inicio) {
    for (auto i = Registro.rbegin(); i != Registro.rend(); ++i)
        if (i->starts_with(Inicio)) return *i;
    return "";
}

// Whether Texto names every box typed with its value (Caixas: "\"Valor Frete\" da linha 1: 260").
void ConferirDigitadoNomeado(const std::string& Texto, const std::vector<std::string>& Caixas) {
    ASSERT_FALSE(Texto.empty());
    for (const std::string& caixa : Caixas) EXPECT_NE(Texto.find(caixa), std::string::npos) << caixa << "\n" << Texto;
}

class EmissaoServidor : public EmissaoEnvio {
protected:
    EmissaoServidor() { GravarConfig(chave::xseg, "N"); }

    // A record made and saved through the editor, the settings pointed at the authority and the mail peer.
    void NovoRegistro() {
        RegistroPeloEditor(numeroNFe_++);
        Configurar(autoridade_, smtp_, CertificadoTeste("a1.pfx"));
        RelogioNoPresente();
    }
    // "GERAR CTE" clicked with the mouse, the window's loop running until the tasks are over.
    void ClicarEmGerar() {
        ClicarComMouse(J().BitBtn8);
        while (J().ExecutorFiscal().Ocupado()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    }
    std::string Linha() {
        return Contar("SELECT CONCAT_WS('|', ValorUnit, Descprod) FROM itensnota WHERE NumNota = '" + numero_ + "'");
    }

    // The <Tag> of the last CT-e sent to the authority.
    std::string NoUltimoEnviado(const std::string& Tag) {
        std::string enviado;
        for (const auto& p : autoridade_.Requisicoes())
            if (p.Corpo.find("<enviCTe") != std::string::npos) enviado = p.Corpo;
        return TextoDaTagXml(enviado, Tag);
    }

    TFakeAuthority autoridade_;
    TPeerSmtp smtp_{{"--auth", "accept"}};
    int numeroNFe_ = 501;
};

// Station B issued the CT-e that A shows unsent (the server holds Enviada 1, its key and B's protocol), and in the
// other cases cancelled it too. A's "GERAR CTE" sends nothing: it says what the server holds, with B's protocol, and
// that the CT-e's files are at the station that issued it (A keeps none of them), and the window shows the record as
// stored, which keeps B's key and protocol; a freight A typed into line 1 is dropped, the sentence naming it with its
// value. A "Gravar" of what A typed meanwhile is refused the same way, naming it, not as a record awaiting
// "GERAR CTE", and the window then shows it cancelled.
TEST_F(EmissaoServidor, RegistroEnviadoEmOutraEstacaoNaoEhEnviadoDeNovo) {
    if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    Abrir();
    TOutraEstacao b(J().Modulo());
    const struct {
        const char* Caso;
        bool Cancelado, GravarAntes, Digitado;
    } casos[] = {
        {"issued at B", false, false, false},
        {"issued at B, A typed 260 into line 1", false, false, true},
        {"issued and cancelled at B", true, false, false},
        {"issued and cancelled at B, A's Gravar first", true, true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        NovoRegistro();
        const std::string chave = ChaveDoRegistro();
        b.Emitir(numero_, chave);
        if (c.Cancelado) b.Marcar(numero_, "Cancelada", "1");
        const std::string autorizado = "O CT-e " + numero_ + " foi autorizado pela SEFAZ (protocolo " +
                                       ProtocoloOutraEstacao(numero_) + ")" + (c.Cancelado ? " e cancelado" : "");
        if (c.GravarAntes) {
            DigitarNaGrade(0, "Valor Frete", "9999,99");
            const std::string recusa = "GRAVAR CTE: " + autorizado +
                                       " em outra estação, como o servidor o guarda agora, e a janela passa a "
                                       "mostrá-lo assim. Nada foi gravado.";
            prompter_.EsperarErroIniciado(recusa);
            ClicarComMouse(J().BitBtn12);
            ConferirDigitadoNomeado(Mostrado(prompter_.Registro, "erro: " + recusa),
                                    {"\"Valor Frete\" da linha 1: 9999,99"});
            EXPECT_TRUE(J().DBCheckBox4->isChecked());
        }
        if (c.Digitado) DigitarNaGrade(0, "Valor Frete", "260,00");
        const std::string recusa =
            "GERAR CTE: " + autorizado + (c.GravarAntes ? "" : " em outra estação") +
            ": nada foi enviado de novo, e a janela mostra o registro como o servidor o guarda." +
            (c.Cancelado ? ""
                         : " O XML e o DACTE dele estão na estação que o emitiu: imprima o DACTE e envie os e-mails "
                           "de lá, ou traga de lá o arquivo " +
                               chave + "-cte.xml e use REIMPRIMIR.");
        if (c.Digitado)
            prompter_.EsperarErroIniciado(recusa);
        else
            prompter_.EsperarErro(recusa);
        ClicarEmGerar();
        if (c.Digitado)
            ConferirDigitadoNomeado(Mostrado(prompter_.Registro, "erro: " + recusa),
                                    {"\"Valor Frete\" da linha 1: 260"});
        EXPECT_EQ(Pedidos(autoridade_, "enviCTe"), 0);
        EXPECT_EQ(Coluna(numero_, "Enviada"), "1");
        EXPECT_EQ(Coluna(numero_, "Cancelada"), c.Cancelado ? "1" : "0");
        EXPECT_EQ(Coluna(numero_, "Chave_acesso"), chave);
        EXPECT_EQ(Coluna(numero_, "Protocolo"), ProtocoloOutraEstacao(numero_));
        EXPECT_EQ(Linha().find("9999"), std::string::npos);
        EXPECT_TRUE(J().DBCheckBox2->isChecked());
        EXPECT_EQ(J().DBCheckBox4->isChecked(), c.Cancelado);
        EXPECT_EQ(Nota().FieldByName("Protocolo").AsString(), ProtocoloOutraEstacao(numero_));
    }
}

// The authority authorized the CT-e and its record's COMMIT was lost. The clerk types a freight into the lines grid
// (by keys, left in the cell) or, the server lacking the authorization, also moves to the previous record, whose
// refused post leaves the typing pending, and clicks "GERAR CTE" as told: the click drops the typing, says so naming
// it with its value, and records the authorization kept on disk; one send in all, the line as authorized.
TEST_F(EmissaoServidor, CliqueQueConcluiDescartaODigitado) {
    if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    constexpr int Recusa = 3;
    Abrir();
    for (const TCommitPerdido& c : CommitsPerdidos(Recusa))
        for (const bool postRecusado : {false, true}) {
            if (c.Gravou && postRecusado) continue;  // a record the server holds sent is edited as any sent record
            SCOPED_TRACE(std::string(c.Descricao) + (postRecusado ? ", a refused post pending" : ""));
            NovoRegistro();
            const std::string autorizada = Linha();
            EmitirSemGravar(c);
            const std::string nProt = TextoDaTagXml(LerArquivoBytes(ArquivoProcessado()), "nProt");
            ASSERT_EQ(nProt.size(), 15u);
            QTest::qWait(Recusa * 1000 + 500);

            DigitarNaGrade(0, "Valor Frete", "9999,99");
            if (postRecusado) {
                prompter_.EsperarErroIniciado("CTE Anterior: O CT-e " + numero_ +
                                              " foi autorizado pela SEFAZ (protocolo " + nProt + ")");
                ClicarComMouse(J().BitBtn5);
                ASSERT_TRUE(Itens().Alterado() || Nota().Alterado());
            }
            const std::string concluido = "O CT-e " + numero_ + " foi autorizado pela SEFAZ (protocolo " + nProt +
                                          "), como mostra o arquivo guardado nesta estação: o registro é concluído "
                                          "como a SEFAZ o autorizou, sem enviar de novo.";
            prompter_.EsperarMensagemIniciada(concluido);
            prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
            ClicarEmGerar();
            ConferirDigitadoNomeado(Mostrado(prompter_.Registro, "mensagem: " + concluido),
                                    {"\"Valor Frete\" da linha 1: 9999,99"});
            EXPECT_EQ(Pedidos(autoridade_, "enviCTe", ChaveDoRegistro()), 1);
            EXPECT_EQ(Coluna(numero_, "Enviada"), "1");
            EXPECT_EQ(Coluna(numero_, "Protocolo"), nProt);
            EXPECT_EQ(Linha(), autorizada);
            EXPECT_FALSE(Itens().Alterado());
            EXPECT_TRUE(ArquivoExiste(PastaCTe() + numero_ + ".PDF"));
        }
}

// The payload of the attachment Nome of a message's structure (EstruturaMime), decoded; empty when there is none.
std::string Anexo(const nlohmann::json& Estrutura, const std::string& Nome) {
    for (const auto& parte : Estrutura["parts"])
        if (parte["filename"].is_string() && parte["filename"].get<std::string>() == Nome) {
            const std::string payload = parte["payload"].get<std::string>();
            return parte["type"].get<std::string>().starts_with("text/")
                       ? payload
                       : QByteArray::fromBase64(QByteArray::fromStdString(payload)).toStdString();
        }
    return "";
}

// The authority authorized the CT-e and its record's COMMIT was lost; the answer kept on disk then lies under the name
// it was set aside under, in the folder's place aside, while "<key>-cte.xml" is gone or holds the signed document
// without the authority's answer (what a send of the key in the other environment leaves when it fails).
// "GERAR CTE" finishes the record from that answer without a send, its DACTE made from it, and every mail carries it,
// under the key's name; so does "Enviar Email" afterwards. No sentence says that a file is not on this station.
TEST_F(EmissaoServidor, RespostaAfastadaVaiNosEmails) {
    if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    constexpr int Recusa = 3;
    Abrir();
    TCommitPerdido perdido = CommitsPerdidos(Recusa)[0];
    for (const TCommitPerdido& c : CommitsPerdidos(Recusa))
        if (!c.Gravou) perdido = c;
    const struct {
        const char* Caso;
        bool SoAssinado;
    } casos[] = {
        {"<key>-cte.xml gone", false},
        {"<key>-cte.xml holding the signed document alone", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        NovoRegistro();
        EmitirSemGravar(perdido);
        const std::string chave = ChaveDoRegistro(), processado = LerArquivoBytes(ArquivoProcessado());
        const std::string nProt = TextoDaTagXml(processado, "nProt");
        ASSERT_EQ(nProt.size(), 15u);
        const std::string pasta = PastaCTe() + "A_PARTE/" + chave + "/";
        std::filesystem::create_directories(pasta);
        std::filesystem::rename(ArquivoProcessado(), pasta + chave + "-" + nProt + "-cte.xml");
        if (c.SoAssinado) {
            const size_t inicio = processado.find("<CTe"), fim = processado.find("</CTe>") + 6;
            GravarArquivoTexto(ArquivoProcessado(), processado.substr(inicio, fim - inicio));
        }
        QTest::qWait(Recusa * 1000 + 500);

        size_t vistas = smtp_.Sessoes(0).size();
        const auto conferirEmails = [&](size_t Esperadas) {
            const std::vector<nlohmann::json> sessoes = smtp_.Sessoes(vistas + Esperadas);
            ASSERT_EQ(sessoes.size(), vistas + Esperadas);
            for (size_t i = vistas; i < sessoes.size(); ++i) {
                const nlohmann::json estrutura = EstruturaMime(sessoes[i]["messages"].at(0)["data"].get<std::string>());
                EXPECT_NE(Anexo(estrutura, chave + "-cte.xml").find("<nProt>" + nProt + "</nProt>"), std::string::npos);
            }
            vistas = sessoes.size();
        };
        prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
        ClicarEmGerar();
        EXPECT_EQ(Pedidos(autoridade_, "enviCTe", chave), 1);
        EXPECT_EQ(Coluna(numero_, "Enviada"), "1");
        EXPECT_EQ(Coluna(numero_, "Protocolo"), nProt);
        std::string dacte = TextoPdf(PastaCTe() + numero_ + ".PDF");
        std::erase_if(dacte, [](char Letra) { return Letra == ' ' || Letra == '\n'; });
        EXPECT_NE(dacte.find(nProt), std::string::npos);
        conferirEmails(J().chkrecebecopia->isChecked() ? 2 : 1);

        prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
        ClicarComMouse(J().bitbtn11);
        J().ExecutorFiscal().AguardarTermino();
        conferirEmails(J().chkrecebecopia->isChecked() ? 2 : 1);
    }
}

// Station B changes the sender's name and the total (777) of the unsent CT-e A shows, and saves: while A shows it,
// after A typed a name and a freight of 500, or while A's clerk answers the contingency question. A's "GERAR CTE" sends
// nothing, says so, drops what A typed (naming each box with its value) and shows the record as B stored it; the next
// click sends it as stored: the document, the kept file, the DACTE and the record all carry 777. Without a change
// elsewhere, what A typed is saved as "Gravar" saves it and the document carries it.
TEST_F(EmissaoServidor, RegistroAlteradoEmOutraEstacaoNaoEhEnviado) {
    if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    Abrir();
    TOutraEstacao b(J().Modulo());
    enum class TQuando { Nunca, Mostrando, Digitado, NaPergunta };
    const struct {
        const char* Caso;
        TQuando Quando;
    } casos[] = {
        {"B saves while A shows the record", TQuando::Mostrando},
        {"A types a name and 500, then B saves", TQuando::Digitado},
        {"B saves while A answers the contingency question", TQuando::NaPergunta},
        {"A types a name and 500, nothing changed elsewhere", TQuando::Nunca},
    };
    const std::string contingencia = "CTE TRANSMITIDA EM CONTINGENCIA SVC CONFIRMAR OPERAÇÃO?";
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        NovoRegistro();
        // B's save stores its line and the total it makes.
        const auto gravarEmB = [&] {
            b.Marcar(numero_, "RazaoSocial", "Remetente Gravado em B");
            b.Marcar(numero_, "ValorTotalNOTA", "777");
            b.Marcar(numero_, "ValorTotalProdutos", "777");
            Executar("UPDATE itensnota SET ValorUnit = 777 WHERE NumNota = '" + numero_ + "'");
        };
        const bool digitado = c.Quando == TQuando::Digitado || c.Quando == TQuando::Nunca;
        if (digitado) {
            Digitar(J().EditRazaoSocial, "Remetente Digitado em A");
            DigitarNaGrade(0, "Valor Frete", "500,00");
        }
        if (c.Quando == TQuando::Mostrando || c.Quando == TQuando::Digitado) gravarEmB();
        std::string nome = "Remetente Gravado em B", total = "777";
        if (c.Quando == TQuando::Nunca) {
            nome = "Remetente Digitado em A";
            total = "500";
        } else {
            std::optional<TDuranteConfirmacao> durante;
            if (c.Quando == TQuando::NaPergunta) {
                QTest::keyClick(J().cbFormaEmissao, Qt::Key_Down);
                ASSERT_GT(J().cbFormaEmissao->currentIndex(), 0);
                prompter_.EsperarConfirmacao(contingencia, true);
                durante.emplace(prompter_, contingencia, gravarEmB);
            }
            const std::string recusa = "GERAR CTE: O CT-e " + numero_ +
                                       " foi alterado em outra estação depois que a janela o leu: nada foi enviado, "
                                       "e a janela passa a mostrá-lo como o servidor o guarda agora. Confira-o e "
                                       "clique em GERAR CTE de novo.";
            if (digitado)
                prompter_.EsperarErroIniciado(recusa);
            else
                prompter_.EsperarErro(recusa);
            ClicarEmGerar();
            durante.reset();
            if (digitado)
                ConferirDigitadoNomeado(Mostrado(prompter_.Registro, "erro: " + recusa),
                                        {"Remetente Digitado em A", "\"Valor Frete\" da linha 1: 500"});
            EXPECT_EQ(Pedidos(autoridade_, "enviCTe", ChaveDoRegistro()), 0);
            EXPECT_EQ(J().EditRazaoSocial->text().toStdString(), nome);
            EXPECT_EQ(Nota().FieldByName("ValorTotalNOTA").AsFloat(), 777);
            EXPECT_FALSE(Nota().Alterado() || Itens().Alterado());
            EXPECT_EQ(Coluna(numero_, "RazaoSocial"), nome);
            EXPECT_EQ(Coluna(numero_, "ValorTotalNOTA"), total);
            EXPECT_NE(Coluna(numero_, "Enviada"), "1");
            EXPECT_EQ(Linha().find("500"), std::string::npos);
            if (c.Quando == TQuando::NaPergunta) QTest::keyClick(J().cbFormaEmissao, Qt::Key_Up);
            ASSERT_EQ(J().cbFormaEmissao->currentIndex(), 0);
        }
        prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
        ClicarEmGerar();
        EXPECT_EQ(Pedidos(autoridade_, "enviCTe", ChaveDoRegistro()), 1);
        EXPECT_EQ(NoUltimoEnviado("vTPrest"), total + ".00");
        EXPECT_EQ(TextoDaTagXml(LerArquivoBytes(ArquivoProcessado()), "vTPrest"), total + ".00");
        EXPECT_NE(TextoPdf(PastaCTe() + numero_ + ".PDF").find(total + ",00"), std::string::npos);
        EXPECT_EQ(Coluna(numero_, "Enviada"), "1");
        EXPECT_EQ(Coluna(numero_, "RazaoSocial"), nome);
        EXPECT_EQ(Coluna(numero_, "ValorTotalNOTA"), total);
        EXPECT_EQ(J().EditRazaoSocial->text().toStdString(), nome);
    }
}

// "Inutilizada" ticked by mouse on an unsent CT-e (alone, and with "Cancelada") and saved: "GERAR CTE" sends nothing
// and says that the record is marked so, no voiding of its number recorded, and goes as a new CT-e or under another
// number; the box, ticked by hand here, unticked by the clerk and saved, the CT-e is authorized.
TEST_F(EmissaoServidor, RegistroMarcadoInutilizadoNaoEhEnviado) {
    if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    Abrir();
    const struct {
        const char* Caso;
        std::vector<QCheckBox*> Caixas;
    } casos[] = {
        {"inutilized", {J().DBCheckBox3}},
        {"cancelled and inutilized", {J().DBCheckBox4, J().DBCheckBox3}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        NovoRegistro();
        for (QCheckBox* caixa : c.Caixas) ClicarComMouse(caixa);
        ClicarComMouse(J().BitBtn12);
        ASSERT_EQ(Coluna(numero_, "Inutilizada"), "1");
        prompter_.EsperarErro(
            "GERAR CTE: O CT-e " + numero_ +
            " está marcado como inutilizado (caixa \"Inutilizada\"): nenhuma inutilização do número " + numero_ +
            " foi gravada por este programa, mas ele pode ter sido inutilizado na SEFAZ antes, e não é enviado marcado "
            "assim. Nada foi enviado. O serviço dele vai como um novo CT-e, com outro número (Incluir CTE), ou neste "
            "registro com outro número: troque o \"Numero CTE\" por um número livre, desmarque \"Inutilizada\", "
            "clique em Gravar e depois em GERAR CTE. Se a marca foi posta por engano e o número " +
            numero_ + " nunca foi inutilizado, desmarque só \"Inutilizada\", clique em Gravar e depois em GERAR CTE.");
        ClicarEmGerar();
        EXPECT_EQ(Pedidos(autoridade_, "enviCTe", ChaveDoRegistro()), 0);
        EXPECT_NE(Coluna(numero_, "Enviada"), "1");
        EXPECT_EQ(Coluna(numero_, "Inutilizada"), "1");
        EXPECT_TRUE(J().DBCheckBox3->isChecked());

        for (QCheckBox* caixa : c.Caixas) ClicarComMouse(caixa);
        ClicarComMouse(J().BitBtn12);
        prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
        ClicarEmGerar();
        EXPECT_EQ(Pedidos(autoridade_, "enviCTe", ChaveDoRegistro()), 1);
        EXPECT_EQ(Coluna(numero_, "Enviada"), "1");
        EXPECT_EQ(Coluna(numero_, "Inutilizada"), "0");
    }
}

// Station B ticks "Denegada" on the unsent CT-e A shows and saves it: A's "GERAR CTE" sends nothing and says which
// box to untick, the window showing it ticked; unticked with the mouse and saved, the CT-e is authorized and not left
// denied. An authorization kept on disk (its record's COMMIT lost) finishes a record B marked denied meanwhile: the
// record ends authorized and not denied, one send in all.
TEST_F(EmissaoServidor, RegistroAutorizadoNuncaFicaDenegado) {
    if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    constexpr int Recusa = 3;
    Abrir();
    TOutraEstacao b(J().Modulo());

    NovoRegistro();
    b.Marcar(numero_, "denegada", "1");
    prompter_.EsperarErro("GERAR CTE: O CT-e " + numero_ +
                          " está marcado com o uso denegado (caixa \"Denegada\"): nada foi enviado. Se ele deve ser "
                          "emitido, desmarque \"Denegada\", clique em Gravar e depois em GERAR CTE.");
    ClicarEmGerar();
    EXPECT_EQ(Pedidos(autoridade_, "enviCTe"), 0);
    ASSERT_TRUE(J().DBCheckBox9->isChecked());
    ClicarComMouse(J().DBCheckBox9);
    ClicarComMouse(J().BitBtn12);
    prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
    ClicarEmGerar();
    EXPECT_EQ(Pedidos(autoridade_, "enviCTe", ChaveDoRegistro()), 1);
    EXPECT_EQ(Coluna(numero_, "Enviada"), "1");
    EXPECT_EQ(Coluna(numero_, "denegada"), "0");

    for (const TCommitPerdido& c : CommitsPerdidos(Recusa)) {
        SCOPED_TRACE(c.Descricao);
        NovoRegistro();
        EmitirSemGravar(c);
        QTest::qWait(Recusa * 1000 + 500);
        b.Marcar(numero_, "denegada", "1");
        prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
        ClicarEmGerar();
        EXPECT_EQ(Pedidos(autoridade_, "enviCTe", ChaveDoRegistro()), 1);
        EXPECT_EQ(Coluna(numero_, "Enviada"), "1");
        EXPECT_EQ(Coluna(numero_, "denegada"), "0");
        EXPECT_FALSE(J().DBCheckBox9->isChecked());
    }
}

// A click on a cell of a grid, as the mouse gives it.
void ClicarCelula(QTableView* Grade, int Linha, int Coluna) {
    const QModelIndex celula = Grade->model()->index(Linha, Coluna);
    const QPointF centro = QRectF(Grade->visualRect(celula)).center();
    QWidget* area = Grade->viewport();
    for (const QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent evento(tipo, centro, area->mapToGlobal(centro), Qt::LeftButton,
                           tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(area, &evento);
    }
}

// Station B issued the CT-e that A shows unsent. A's clerk types "Tel Contato" and leaves the box (by Tab, or by a
// click on another box), or types a freight into a line and leaves it (for the other line, or for the previous
// record): the store that leaving makes decides as "Gravar" does. It is refused once with what the server holds,
// nothing stored, and the window shows the record as stored (the move to the previous record goes on, and the clerk
// comes back); A's "Gravar" then stores the record as shown, the typed value nowhere.
TEST_F(EmissaoServidor, SairDaCaixaGravaComoGravar) {
    Abrir();
    TOutraEstacao b(J().Modulo());
    RegistroPeloEditor(numeroNFe_++);  // the record before, for "CTE Anterior"
    enum class TSaida { Tab, Clique, OutraLinha, RegistroAnterior };
    const struct {
        const char* Caso;
        TSaida Saida;
        std::string Acao;  // what the error box names
    } casos[] = {
        {"Tel Contato left by Tab", TSaida::Tab, "Tel Contato: "},
        {"Tel Contato left by a click on another box", TSaida::Clique, "Tel Contato: "},
        {"a line typed, the other line clicked", TSaida::OutraLinha, ""},
        {"a line typed, CTE Anterior clicked", TSaida::RegistroAnterior, "CTE Anterior: "},
    };
    const auto linhas = [this] {
        return Contar("SELECT GROUP_CONCAT(ValorUnit ORDER BY ITEM) FROM itensnota WHERE NumNota = '" + numero_ + "'");
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        RegistroPeloEditor(numeroNFe_, 2);
        numeroNFe_ += 2;
        b.Emitir(numero_, ChaveDoRegistro());
        const std::string contato = Coluna(numero_, "Campo3"), valores = linhas();
        const std::string recusa = c.Acao + "O CT-e " + numero_ + " foi autorizado pela SEFAZ (protocolo " +
                                   ProtocoloOutraEstacao(numero_) +
                                   ") em outra estação, como o servidor o guarda agora, e a janela passa a mostrá-lo "
                                   "assim. Nada foi gravado.";
        prompter_.EsperarErroIniciado(recusa);
        const size_t mostrados = prompter_.Registro.size() + 1;
        J().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&J()));
        switch (c.Saida) {
            case TSaida::Tab:
            case TSaida::Clique:
                QTest::mouseClick(J().DBEdit10, Qt::LeftButton);
                ASSERT_TRUE(J().DBEdit10->hasFocus());
                QTest::keyClick(J().DBEdit10, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(J().DBEdit10, "1177776666");
                if (c.Saida == TSaida::Tab)
                    QTest::keyClick(J().DBEdit10, Qt::Key_Tab);
                else
                    QTest::mouseClick(J().DBEdit14, Qt::LeftButton);
                ASSERT_FALSE(J().DBEdit10->hasFocus());
                break;
            case TSaida::OutraLinha:
                DigitarNaGrade(0, "Valor Frete", "9999,99");
                ClicarCelula(J().dbgriditens, 1, ColunaGrade("Valor Frete"));
                QApplication::processEvents();  // the grid shows its refusal once the cell's edit has ended
                break;
            case TSaida::RegistroAnterior:
                DigitarNaGrade(0, "Valor Frete", "9999,99");
                ClicarComMouse(J().BitBtn5);
                EXPECT_NE(Nota().FieldByName("NotaFiscal").AsString(), numero_);
                ClicarComMouse(J().BitBtn3);
                break;
        }
        EXPECT_EQ(prompter_.Registro.size(), mostrados);
        const std::string mostrado = Mostrado(prompter_.Registro, "erro: " + recusa);
        const bool linha = c.Saida == TSaida::OutraLinha || c.Saida == TSaida::RegistroAnterior;
        ConferirDigitadoNomeado(mostrado, {linha ? "\"Valor Frete\" da linha 1: 9999,99" : ": 1177776666"});
        if (c.Saida == TSaida::RegistroAnterior)
            EXPECT_TRUE(mostrado.ends_with(" A janela passou ao CT-e " + std::to_string(std::stoi(numero_) - 1) + "."))
                << mostrado;
        EXPECT_EQ(Coluna(numero_, "Campo3"), contato);
        EXPECT_EQ(linhas(), valores);
        EXPECT_EQ(Nota().FieldByName("NotaFiscal").AsString(), numero_);
        EXPECT_FALSE(Nota().Alterado());
        EXPECT_FALSE(Itens().Alterado());
        EXPECT_TRUE(J().DBCheckBox2->isChecked());
        EXPECT_EQ(J().DBEdit10->text().toStdString(), contato);
        EXPECT_EQ(CelulaGrade(0, "Valor Frete").find("9999"), std::string::npos);

        ClicarComMouse(J().BitBtn12);
        EXPECT_EQ(prompter_.Registro.size(), mostrados);
        EXPECT_EQ(Coluna(numero_, "Campo3"), contato);
        EXPECT_EQ(linhas(), valores);
        EXPECT_EQ(Coluna(numero_, "Enviada"), "1");
        EXPECT_EQ(Coluna(numero_, "Protocolo"), ProtocoloOutraEstacao(numero_));
        EXPECT_TRUE(UltimaLinhaMemo().starts_with("CTE Gravado " + numero_)) << UltimaLinhaMemo();
    }
}

// A's clerk types "Tel Contato" and leaves the box while the link loses the store's COMMIT and the server refuses new
// sessions for a while: the window keeps the typing, not read again. Station B then issues the CT-e; leaving the box
// again reads the record before it writes, and the store still decides from what the window showed, unsent: refused,
// nothing stored, the window showing the record as stored.
TEST_F(EmissaoServidor, SairDaCaixaAposFalhaDecideDoQueAJanelaMostrava) {
    constexpr int Recusa = 3;
    Abrir();
    TOutraEstacao b(J().Modulo());
    RegistroPeloEditor(numeroNFe_++);
    const std::string contato = Coluna(numero_, "Campo3");
    J().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&J()));
    QTest::mouseClick(J().DBEdit10, Qt::LeftButton);
    QTest::keyClick(J().DBEdit10, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(J().DBEdit10, "1177776666");
    TConexaoBanco& conexao = J().Modulo().zconection_talvi;
    const TParametrosConexao direta = conexao.Parametros();
    {
        const TRetransmissor retransmissor(CommitsPerdidos(Recusa)[1].Falha);
        Religar(conexao, retransmissor.Atraves(direta));
        prompter_.EsperarErroIniciado("Tel Contato: ");
        QTest::keyClick(J().DBEdit10, Qt::Key_Tab);
        Religar(conexao, direta);
    }
    ASSERT_TRUE(Nota().NaoRelido());
    ASSERT_EQ(J().DBEdit10->text().toStdString(), "1177776666");
    ASSERT_EQ(Coluna(numero_, "Campo3"), contato);
    QTest::qWait(Recusa * 1000 + 500);

    b.Emitir(numero_, ChaveDoRegistro());
    const std::string recusa = "Tel Contato: O CT-e " + numero_ + " foi autorizado pela SEFAZ (protocolo " +
                               ProtocoloOutraEstacao(numero_) +
                               ") em outra estação, como o servidor o guarda agora, e a janela passa a mostrá-lo "
                               "assim. Nada foi gravado.";
    prompter_.EsperarErroIniciado(recusa);
    QTest::mouseClick(J().DBEdit10, Qt::LeftButton);
    QTest::keyClick(J().DBEdit10, Qt::Key_Tab);
    ConferirDigitadoNomeado(Mostrado(prompter_.Registro, "erro: " + recusa), {": 1177776666"});
    EXPECT_EQ(Coluna(numero_, "Campo3"), contato);
    EXPECT_EQ(Coluna(numero_, "Protocolo"), ProtocoloOutraEstacao(numero_));
    EXPECT_TRUE(J().DBCheckBox2->isChecked());
    EXPECT_EQ(J().DBEdit10->text().toStdString(), contato);
    EXPECT_FALSE(Nota().Alterado());
}

// CT-e N authorized in homologation, its answer kept in the company's folder; the office then starts production
// afresh in the same month (the records and the counter gone, the folders kept) and makes CT-e N again, of the same
// key. The test answer counts for none of it: its "Gravar" stores it and "GERAR CTE" sends it in production; the
// record takes the production protocol, and the homologation answer is set aside under its own protocol in the key's
// place aside.
TEST_F(EmissaoServidor, RespostaDeHomologacaoNaoValeEmProducao) {
    if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    Abrir();
    RelogioNoPresente();  // both records of this month
    NovoRegistro();
    const std::string servicos = J().ROZuCTe1().Configuracoes().Arquivos().IniServicos();
    GravarArquivoTexto(servicos, LerArquivoBytes(servicos) + "[CTe_MG_P]\r\nUsar=CTe_MG_H\r\n");
    prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
    ClicarEmGerar();
    const std::string numero = numero_, chave = ChaveDoRegistro(), homologacao = Coluna(numero_, "Protocolo");
    ASSERT_EQ(homologacao.size(), 15u);
    ASSERT_TRUE(RespostaGuardada(ArquivoProcessado(), {chave, taHomologacao}));

    for (const char* tabela : {"notassai", "itensnota", "numeracao"}) Executar(std::string("DELETE FROM ") + tabela);
    J().rgTipoAmb->SetItemIndex(0);
    RegistroPeloEditor(numeroNFe_++);
    ASSERT_EQ(numero_, numero);
    ASSERT_EQ(ChaveDoRegistro(), chave);
    prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
    ClicarEmGerar();

    EXPECT_EQ(Pedidos(autoridade_, "enviCTe", chave), 2);
    std::string enviado;
    for (const auto& p : autoridade_.Requisicoes())
        if (p.Corpo.find("<enviCTe") != std::string::npos) enviado = p.Corpo;
    EXPECT_NE(enviado.find("<tpAmb>1</tpAmb>"), std::string::npos);
    const std::string producao = Coluna(numero_, "Protocolo");
    EXPECT_EQ(Coluna(numero_, "Enviada"), "1");
    EXPECT_EQ(producao.size(), 15u);
    EXPECT_NE(producao, homologacao);
    const auto guardada = RespostaGuardada(ArquivoProcessado(), {chave, taProducao});
    ASSERT_TRUE(guardada);
    EXPECT_EQ(guardada->nProt, producao);
    EXPECT_TRUE(RespostaGuardada(PastaCTe() + "A_PARTE/" + chave + "/" + chave + "-" + homologacao + "-cte.xml",
                                 {chave, taHomologacao}));
}

}  // namespace
