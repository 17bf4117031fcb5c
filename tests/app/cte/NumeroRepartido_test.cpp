// A database kept from before the one-number rule holds CT-e 1 more than once (series "1", "001", "2"), each record
// with its own NF-e line and movement; the lines hang on the number, so every record shows them all. The start names
// every record of the number and what to do; a change of number (GRAVAR) or "Excluir CTE" of one of them asks which of
// the number's NF-e are its own and takes along only those, never offering those of an authorized record's document
// (the processed CT-e kept at this station); a refusal names the record by the number it stores.

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include "ImportacaoCTeFixture.h"
#include "app/CliqueMouse.h"
#include "app/base/ArquivosEstacao.h"
#include "app/dados/NumeracaoDocumentos.h"
#include "platform/db/ConexaoBanco.h"

namespace {

// A record of CT-e 1 as the old database holds it.
struct TAntigo {
    const char* Serie;
    bool Autorizado = false;
};

// Where the authorized record's document (its processed CT-e, carrying its own NF-e) is kept.
enum class TDocumento { Aqui, OutraEstacao, OutroProtocolo };

class NumeroRepartido : public ImportacaoCTeTeste {
protected:
    NumeroRepartido() { GravarNota(chave::TIPONOTA, "SIMPLES"); }

    // The NF-e key of the line of the record at Posicao (0-based).
    static std::string Chave(size_t Posicao) {
        return QString("31300911222333000181550010000000%1").arg(Posicao + 1, 12, 10, QChar('0')).toStdString();
    }
    // The offer of that line in the question.
    static std::string Oferta(size_t Posicao) {
        return "NF-e " + Chave(Posicao) + " (" + std::to_string(100 * (Posicao + 1)) + ",00)";
    }

    // The records of CT-e 1, in order, each with one NF-e line (freight 10,00 times its position plus one, value 100,00
    // times it) and one movement (501, 502, ...), with no unique key on the numbers; their keys (INDEX).
    std::vector<std::string> Antigos(const std::vector<TAntigo>& Registros) {
        for (const char* tabela : {"notassai", "itensnota", "lancbanco", "lancpag"})
            Executar(std::string("DELETE FROM `") + tabela + "`");
        for (const char* chave : {"numero_da_serie", "numero_do_cte"})
            Executar(std::string("ALTER TABLE notassai DROP INDEX IF EXISTS ") + chave);
        registros_.clear();
        LimparPastaCTe();
        for (size_t i = 0; i < Registros.size(); ++i) {
            const double movimento = 501.0 + static_cast<double>(i);
            TColunas colunas{{"Serie", Registros[i].Serie}, {"OP4", "57"}, {"movimento", movimento}};
            if (Registros[i].Autorizado) {
                // Its document carries its own NF-e line's key.
                const std::string outra = estacao_.Base() + "/outra/";
                std::filesystem::create_directories(outra);
                std::string chave;
                GravarCTe(
                    "cte.xml", 1, [&](cte::TCTe& c) { c.infCTeNorm.infDoc.infNFe.Items(0).chave = Chave(i); }, true,
                    &chave, outra);
                chave_ = chave;
                LevarDocumento(documento_ == TDocumento::OutraEstacao ? "" : PastaCTe());
                colunas.insert(
                    colunas.end(),
                    {{"Enviada", 1},
                     {"Chave_acesso", QString::fromStdString(chave)},
                     {"Protocolo", QString::fromStdString(documento_ == TDocumento::OutroProtocolo ? "135230000000099"
                                                                                                   : ProtocoloDe(1))}});
            }
            NovoRegistro("1", colunas,
                         {{{"Cor", QString::fromStdString(Chave(i))},
                           {"ValorUnit", 10.0 * static_cast<double>(i + 1)},
                           {"ValorTotal", 100.0 * static_cast<double>(i + 1)}}});
            Inserir("lancbanco", {{"Movimento", movimento},
                                  {"NotaFiscal", 1.0},
                                  {"EspecieNota", "NF"},
                                  {"DescHist", "DUPLICATA(S) DA NFe1"}});
            registros_.push_back(Consultar("SELECT MAX(`INDEX`) FROM notassai")[0][0].toString().toStdString());
        }
        return registros_;
    }
    // The authorized record's document, written at another station, copied into Pasta (none: left there).
    void LevarDocumento(const std::string& Pasta) {
        if (!Pasta.empty())
            std::filesystem::copy_file(estacao_.Base() + "/outra/cte.xml", Pasta + chave_ + "-cte.xml",
                                       std::filesystem::copy_options::overwrite_existing);
    }
    void IrParaRegistro(size_t Posicao) {
        Nota().Refresh();
        ASSERT_TRUE(Nota().Locate("INDEX", {QVariant(QString::fromStdString(registros_[Posicao]).toLongLong())}));
        J().PageControl->setCurrentIndex(1);
    }
    // "do CT-e 1 da série 2 (registro 8, não enviado)".
    std::string Dono(size_t Posicao, const std::vector<TAntigo>& Registros) {
        return "CT-e 1 da série " + std::string(Registros[Posicao].Serie) + " (registro " + registros_[Posicao] + ", " +
               (Registros[Posicao].Autorizado ? "autorizado" : "não enviado") + ")";
    }
    // The question for the record at Posicao, renumbered to Novo (empty: deleted).
    std::string Pergunta(size_t Posicao, const std::vector<TAntigo>& Registros, const std::string& Novo) {
        std::vector<std::string> outros;
        for (size_t i = 0; i < Registros.size(); ++i)
            if (i != Posicao) outros.push_back("do " + Dono(i, Registros));
        std::string lista;
        for (size_t i = 0; i < outros.size(); ++i)
            lista += (i == 0 ? "" : i + 1 == outros.size() ? " e " : ", ") + outros[i];
        return "O número 1 deste CT-e (registro " + registros_[Posicao] + ") é também " + lista +
               ", e as notas fiscais se ligam ao CT-e só pelo número: cada um deles mostra as de todos. Marque as "
               "NF-e que são deste CT-e: " +
               (Novo.empty() ? "elas são excluídas com ele" : "elas passam com ele ao número " + Novo) +
               ", e as não marcadas ficam no número 1. Sem nenhuma marcada, só o CT-e " +
               (Novo.empty() ? "é excluído." : "muda de número.") + Autorizado(Posicao, Registros);
    }
    // What the question adds for an authorized record among the others.
    std::string Autorizado(size_t Posicao, const std::vector<TAntigo>& Registros) {
        for (size_t i = 0; i < Registros.size(); ++i)
            if (i != Posicao && Registros[i].Autorizado)
                return " As NF-e do documento autorizado do " + Dono(i, Registros) +
                       " ficam com ele e não são oferecidas.";
        return "";
    }
    // The positions of the lines offered, among Posicoes: all but the authorized record's, which its document carries.
    static std::vector<size_t> Oferecidas(const std::vector<TAntigo>& Registros, const std::vector<size_t>& Posicoes) {
        std::vector<size_t> oferecidas;
        for (const size_t i : Posicoes)
            if (!Registros[i].Autorizado) oferecidas.push_back(i);
        return oferecidas;
    }
    static std::vector<size_t> Todas(const std::vector<TAntigo>& Registros) {
        std::vector<size_t> todas;
        for (size_t i = 0; i < Registros.size(); ++i) todas.push_back(i);
        return todas;
    }
    static std::vector<std::string> Ofertas(const std::vector<size_t>& Oferecidas) {
        std::vector<std::string> ofertas;
        for (const size_t i : Oferecidas) ofertas.push_back(Oferta(i));
        return ofertas;
    }
    // The boxes ticked for the lines at Posicoes.
    static std::vector<size_t> Caixas(const std::vector<size_t>& Oferecidas, const std::vector<size_t>& Posicoes) {
        std::vector<size_t> caixas;
        for (const size_t p : Posicoes)
            caixas.push_back(static_cast<size_t>(std::ranges::find(Oferecidas, p) - Oferecidas.begin()));
        return caixas;
    }

    std::string Texto(const std::string& Sql) {
        std::string texto;
        for (const auto& linha : Consultar(Sql)) {
            std::string l;
            for (const QVariant& v : linha) l += (l.empty() ? "" : "|") + v.toString().toStdString();
            texto += (texto.empty() ? "" : "; ") + l;
        }
        return texto;
    }
    // Each line by its number and the position of the record it was made for.
    std::string Linhas() {
        return Texto("SELECT NumNota, CAST(RIGHT(Cor, 2) AS UNSIGNED) FROM itensnota ORDER BY ITEM");
    }
    std::string Movimentos() { return Texto("SELECT Movimento, NotaFiscal FROM lancbanco ORDER BY Movimento"); }
    std::string Registros() {
        return Texto("SELECT NotaFiscal, Serie, CAST(movimento AS UNSIGNED) FROM notassai ORDER BY `INDEX`");
    }
    std::string Tudo() { return Conteudo("notassai") + Conteudo("itensnota") + Conteudo("lancbanco"); }

    void Renumerar(size_t Posicao, const std::vector<TAntigo>& Registros, const std::string& Novo,
                   const std::vector<size_t>& Marcadas) {
        IrParaRegistro(Posicao);
        Digitar(J().EditNotaFiscal, Novo);
        SairDoControle(J().EditNotaFiscal);
        const std::vector<size_t> oferecidas = Oferecidas(Registros, Todas(Registros));
        prompter_.EsperarMarcacao(Pergunta(Posicao, Registros, Novo), Ofertas(oferecidas),
                                  Caixas(oferecidas, Marcadas));
        const size_t n = Marcadas.size();
        prompter_.EsperarMensagem("O CT-e 1 passou a ser o CT-e " + Novo + ", com o financeiro dele e " +
                                  (n == 0   ? "sem nenhuma NF-e"
                                   : n == 1 ? "a NF-e marcada"
                                            : "as " + std::to_string(n) + " NF-e marcadas") +
                                  ". O número 1 continua dos outros registros que o têm, com as NF-e não marcadas.");
        ClicarComMouse(J().BitBtn12);
    }
    void Excluir(size_t Posicao, const std::vector<TAntigo>& Registros, const std::vector<size_t>& Marcadas) {
        IrParaRegistro(Posicao);
        prompter_.EsperarConfirmacao("Tem Certeza Que Deseja Excluir o CTE 1?", true);
        const std::vector<size_t> oferecidas = Oferecidas(Registros, Todas(Registros));
        prompter_.EsperarMarcacao(Pergunta(Posicao, Registros, ""), Ofertas(oferecidas), Caixas(oferecidas, Marcadas));
        ClicarComMouse(J().BtExcluir);
    }

    std::vector<std::string> registros_;
    TDocumento documento_ = TDocumento::Aqui;
    std::string chave_;  // the authorized record's key
};

const std::vector<TAntigo> TresNaoEnviados = {{"1"}, {"001"}, {"2"}};
const std::vector<TAntigo> ComAutorizado = {{"1"}, {"001", true}, {"2"}};
const std::vector<TAntigo> Dois = {{"1"}, {"2"}};

// A change of number of a record of CT-e 1 takes along the NF-e ticked and only those (none: only the record); the
// others stay under 1 with the other records; the record's movement follows it, the others' stay; the record is
// totalled from its own lines.
TEST_F(NumeroRepartido, RenumeracaoLevaSoAsMarcadas) {
    const struct {
        const char* Caso;
        const std::vector<TAntigo>* Registros;
        size_t Posicao;
        std::vector<size_t> Marcadas;
        const char* Linhas;
        const char* Movimentos;
        double Total;
    } casos[] = {
        {"series 2 of three, its own line", &TresNaoEnviados, 2, {2}, "1|1; 1|2; 5|3", "501|1; 502|1; 503|5", 30},
        {"series 2 of three, none ticked", &TresNaoEnviados, 2, {}, "1|1; 1|2; 1|3", "501|1; 502|1; 503|5", 0},
        {"series 1 of three, two lines", &TresNaoEnviados, 0, {0, 1}, "5|1; 5|2; 1|3", "501|5; 502|1; 503|1", 30},
        {"\"001\" of three", &TresNaoEnviados, 1, {1}, "1|1; 5|2; 1|3", "501|1; 502|5; 503|1", 20},
        {"one of two", &Dois, 1, {1}, "1|1; 5|2", "501|1; 502|5", 20},
        {"the unsent one beside an authorized one", &ComAutorizado, 0, {0}, "5|1; 1|2; 1|3", "501|5; 502|1; 503|1", 10},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        Antigos(*c.Registros);
        ASSERT_EQ(Itens().RecordCount(), static_cast<int>(c.Registros->size()));  // every record shows them all
        Renumerar(c.Posicao, *c.Registros, "5", c.Marcadas);
        EXPECT_EQ(Linhas(), c.Linhas);
        EXPECT_EQ(Movimentos(), c.Movimentos);
        EXPECT_EQ(ColunaNota("5", "INDEX").toString().toStdString(), registros_[c.Posicao]);
        EXPECT_DOUBLE_EQ(ColunaNota("5", "ValorTotalNOTA").toDouble(), c.Total);
        EXPECT_EQ(Itens().RecordCount(), static_cast<int>(c.Marcadas.size()));
    }
}

// "Excluir CTE" of a record of CT-e 1 deletes the NF-e ticked and only those (none: only the record), with its
// movement; the other records keep theirs.
TEST_F(NumeroRepartido, ExclusaoLevaSoAsMarcadas) {
    const struct {
        const char* Caso;
        const std::vector<TAntigo>* Registros;
        size_t Posicao;
        std::vector<size_t> Marcadas;
        const char* Linhas;
        const char* Movimentos;
    } casos[] = {
        {"\"001\" of three, its own line", &TresNaoEnviados, 1, {1}, "1|1; 1|3", "501|1; 503|1"},
        {"\"001\" of three, none ticked", &TresNaoEnviados, 1, {}, "1|1; 1|2; 1|3", "501|1; 503|1"},
        {"series 2 of two", &Dois, 1, {1}, "1|1", "501|1"},
        {"the unsent one beside an authorized one", &ComAutorizado, 2, {2}, "1|1; 1|2", "501|1; 502|1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        Antigos(*c.Registros);
        Excluir(c.Posicao, *c.Registros, c.Marcadas);
        EXPECT_EQ(Linhas(), c.Linhas);
        EXPECT_EQ(Movimentos(), c.Movimentos);
        EXPECT_EQ(Consultar("SELECT 1 FROM notassai WHERE `INDEX` = ?", {QString::fromStdString(registros_[c.Posicao])})
                      .size(),
                  0u);
    }
}

// What the clerk ticked is checked again under the write's lock: a line of the number that another station moved or
// deleted while the question was shown refuses the change of number or the delete (the record is no longer as the
// window read it), and so does a record of the number deleted meanwhile, naming those that hold it now, and a line
// ticked that now carries an NF-e of an authorized record's document; nothing is written.
TEST_F(NumeroRepartido, EscolhaConferidaSobATrava) {
    enum class TAcao { Renumerar, Excluir };
    const struct {
        const char* Caso;
        const std::vector<TAntigo>* Registros;
        TAcao Acao;
        std::string Durante;  // what another station does while the question is shown
        std::string Recusa;   // after the record's first words
    } casos[] = {
        {"line moved, renumbering", &TresNaoEnviados, TAcao::Renumerar,
         "UPDATE itensnota SET NumNota = '7' WHERE RIGHT(Cor, 1) = '3'",
         "GRAVAR CTE: O CT-e 1 foi alterado em outra estação depois que a janela o leu: nada foi gravado, e a janela "
         "passa a mostrá-lo como o servidor o guarda agora. O que foi digitado e não foi gravado: \"Numero CTE\": 5."},
        {"line deleted, delete", &TresNaoEnviados, TAcao::Excluir, "DELETE FROM itensnota WHERE RIGHT(Cor, 1) = '3'",
         "Excluir CTE: O CT-e 1 não foi excluído: a " + Oferta(2) +
             ", marcada como deste CT-e, foi excluída depois da pergunta. Clique em Excluir CTE de novo, que pergunta "
             "quais NF-e são deste CT-e."},
        {"another record deleted, renumbering", &TresNaoEnviados, TAcao::Renumerar,
         "DELETE FROM notassai WHERE Serie = '001'", ""},
        {"line given the authorized document's NF-e, delete", &ComAutorizado, TAcao::Excluir,
         "UPDATE itensnota SET Cor = '" + Chave(1) + "' WHERE RIGHT(Cor, 1) = '3'",
         "Excluir CTE: O CT-e 1 não foi excluído: a NF-e " + Chave(1) +
             " (300,00), marcada como deste CT-e, é do documento autorizado de outro registro do número 1, e fica com "
             "ele. Clique em Excluir CTE de novo, que pergunta quais NF-e são deste CT-e."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        Antigos(*c.Registros);
        IrParaRegistro(2);
        if (c.Acao == TAcao::Renumerar) {
            Digitar(J().EditNotaFiscal, "5");
            SairDoControle(J().EditNotaFiscal);
        } else {
            prompter_.EsperarConfirmacao("Tem Certeza Que Deseja Excluir o CTE 1?", true);
        }
        const std::vector<size_t> oferecidas = Oferecidas(*c.Registros, Todas(*c.Registros));
        prompter_.EsperarMarcacao(Pergunta(2, *c.Registros, c.Acao == TAcao::Renumerar ? "5" : ""), Ofertas(oferecidas),
                                  Caixas(oferecidas, {2}));
        std::string antes;
        prompter_.AoMostrar([&] {
            Executar(c.Durante);
            antes = Tudo();
        });
        prompter_.EsperarErro(!c.Recusa.empty()
                                  ? c.Recusa
                                  : "GRAVAR CTE: O CT-e 1 não mudou de número, e nada foi gravado: os registros com o "
                                    "número 1 mudaram depois da pergunta: agora ele é também do " +
                                        Dono(0, TresNaoEnviados) + ". Clique em GRAVAR de novo.");
        ClicarComMouse(c.Acao == TAcao::Renumerar ? J().BitBtn12 : J().BtExcluir);
        EXPECT_EQ(Tudo(), antes);
        if (Nota().Editando()) Nota().Cancel();
    }
}

// The authorized CT-e 1 given the number 5 is refused naming it by the number it stores, nothing changed; its delete
// is refused without asking about the lines.
TEST_F(NumeroRepartido, AutorizadoRecusadoPeloNumeroGravado) {
    Antigos(ComAutorizado);
    const std::string antes = Tudo();
    IrParaRegistro(1);
    Digitar(J().EditNotaFiscal, "5");
    SairDoControle(J().EditNotaFiscal);
    prompter_.EsperarErroIniciado("GRAVAR CTE: O CT-e 1 foi autorizado pela SEFAZ (protocolo " + ProtocoloDe(1) +
                                  "), e \"Numero CTE\" faz parte do "
                                  "documento autorizado: nada foi gravado.");
    ClicarComMouse(J().BitBtn12);
    EXPECT_EQ(Tudo(), antes);

    IrParaRegistro(1);
    prompter_.EsperarConfirmacao("Tem Certeza Que Deseja Excluir o CTE 1?", true);
    prompter_.EsperarMensagem("ESTE CTE JA FOI ENVIADO A RECEITA FEDERAL E NAO PODE SER EXCLUIDO DO BANCO DE DADOS.");
    ClicarComMouse(J().BtExcluir);
    EXPECT_EQ(Tudo(), antes);
}

// While this station keeps no document of the authorized record of the number (it was issued at another station, or
// the file kept here is of another authorization), nothing tells which NF-e of the number are that record's: the
// change of number and the delete of an unsent record of it are refused, naming the authorized record and the file
// to bring, nothing asked nor changed. Once the file is brought, the question offers the other lines only.
TEST_F(NumeroRepartido, AutorizadoSemDocumentoNestaEstacao) {
    for (const TDocumento documento : {TDocumento::OutraEstacao, TDocumento::OutroProtocolo}) {
        SCOPED_TRACE(documento == TDocumento::OutraEstacao ? "kept at another station" : "kept under another protocol");
        documento_ = documento;
        Antigos(ComAutorizado);
        const std::string antes = Tudo();
        std::string pasta = PastaCTe();
        pasta.pop_back();
        const std::string motivo = ": o número 1 é também do " + Dono(1, ComAutorizado) +
                                   ", e esta estação não guarda o documento autorizado dele, que diz quais NF-e do "
                                   "número são dele. Copie o arquivo " +
                                   chave_ + "-cte.xml da estação que emitiu esse CT-e para a pasta " + pasta +
                                   " e tente de novo.";
        IrParaRegistro(0);
        Digitar(J().EditNotaFiscal, "5");
        SairDoControle(J().EditNotaFiscal);
        prompter_.EsperarErro("GRAVAR CTE: O CT-e 1 não mudou de número" + motivo);
        ClicarComMouse(J().BitBtn12);
        EXPECT_EQ(Tudo(), antes);
        if (Nota().Editando()) Nota().Cancel();

        IrParaRegistro(2);
        prompter_.EsperarConfirmacao("Tem Certeza Que Deseja Excluir o CTE 1?", true);
        prompter_.EsperarErro("Excluir CTE: O CT-e 1 não foi excluído" + motivo);
        ClicarComMouse(J().BtExcluir);
        EXPECT_EQ(Tudo(), antes);

        if (documento == TDocumento::OutraEstacao) {
            LevarDocumento(PastaCTe());
            Excluir(2, ComAutorizado, {2});
            EXPECT_EQ(Linhas(), "1|1; 1|2");
        }
    }
}

// The start names every record of the shared number, by number, series, key and state, and what to do; following it
// to its end (each record that is not to keep the number given another one, its own NF-e ticked) leaves each NF-e on
// exactly one record, none lost, each movement with its record; the next start lists nothing and makes the key.
TEST_F(NumeroRepartido, PartidaEConselhoSeguidoAteOFim) {
    const struct {
        const char* Caso;
        const std::vector<TAntigo>* Registros;
        std::vector<std::pair<size_t, std::string>> Renumerados;
        const char* Linhas;
        const char* Registros_;
        const char* Movimentos;
    } casos[] = {
        {"three unsent",
         &TresNaoEnviados,
         {{2, "5"}, {1, "6"}},
         "1|1; 6|2; 5|3",
         "1|1|501; 6|001|502; 5|2|503",
         "501|1; 502|6; 503|5"},
        {"beside an authorized one",
         &ComAutorizado,
         {{0, "5"}, {2, "6"}},
         "5|1; 1|2; 6|3",
         "5|1|501; 1|001|502; 6|2|503",
         "501|5; 502|1; 503|6"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        const std::vector<TAntigo>& registros = *c.Registros;
        Antigos(registros);
        TConexaoBanco& conexao = J().Modulo().zconection_talvi;
        const bool autorizado = &registros == &ComAutorizado;
        EXPECT_EQ(AtualizarNumeracao(conexao),
                  std::vector<std::string>{
                      "O número 1 é de 3 registros: " + Dono(0, registros) + ", " + Dono(1, registros) + " e " +
                      Dono(2, registros) +
                      ". As notas fiscais (NF-e) se ligam ao CT-e só pelo número, e cada um deles mostra as de todos; "
                      "nada foi apagado, e a chave que impede números repetidos só será criada depois de corrigidos. "
                      "Cada número guarda um só CT-e: abra cada CT-e não enviado que não deve ficar com o número 1 e "
                      "dê a ele outro número em \"Numero CTE\" (GRAVAR), ou exclua-o em \"Excluir CTE\"; o programa "
                      "pergunta quais NF-e são dele, que vão com ele, e as outras ficam no número 1" +
                      std::string(autorizado ? ", com o CT-e autorizado, que fica com ele e com as NF-e do seu "
                                               "documento"
                                             : "") +
                      ". Enquanto outro registro tiver o número, um CT-e não enviado não é gravado nem enviado."});
        // Each record renumbered is asked about the records that still hold 1.
        std::vector<size_t> posicoes = {0, 1, 2};
        for (const auto& [posicao, novo] : c.Renumerados) {
            const size_t i =
                static_cast<size_t>(std::find(posicoes.begin(), posicoes.end(), posicao) - posicoes.begin());
            std::vector<std::string> outros;
            for (size_t k = 0; k < posicoes.size(); ++k)
                if (k != i) outros.push_back("do " + Dono(posicoes[k], registros));
            IrParaRegistro(posicao);
            Digitar(J().EditNotaFiscal, novo);
            SairDoControle(J().EditNotaFiscal);
            const std::vector<size_t> oferecidas = Oferecidas(registros, posicoes);
            prompter_.EsperarMarcacao("O número 1 deste CT-e (registro " + registros_[posicao] + ") é também " +
                                          outros[0] + (outros.size() > 1 ? " e " + outros[1] : "") +
                                          ", e as notas fiscais se ligam ao CT-e só pelo número: cada um deles mostra "
                                          "as de todos. Marque as NF-e que são deste CT-e: elas passam com ele ao "
                                          "número " +
                                          novo +
                                          ", e as não marcadas ficam no número 1. Sem nenhuma marcada, só o CT-e muda "
                                          "de número." +
                                          Autorizado(posicao, registros),
                                      Ofertas(oferecidas), Caixas(oferecidas, {posicao}));
            prompter_.EsperarMensagem("O CT-e 1 passou a ser o CT-e " + novo +
                                      ", com o financeiro dele e a NF-e marcada. O número 1 continua dos outros "
                                      "registros que o têm, com as NF-e não marcadas.");
            ClicarComMouse(J().BitBtn12);
            posicoes.erase(posicoes.begin() + static_cast<std::ptrdiff_t>(i));
        }
        EXPECT_EQ(Linhas(), c.Linhas);
        EXPECT_EQ(Registros(), c.Registros_);
        EXPECT_EQ(Movimentos(), c.Movimentos);
        EXPECT_EQ(AtualizarNumeracao(conexao), std::vector<std::string>{});
        EXPECT_EQ(Texto("SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() AND "
                        "TABLE_NAME = 'notassai' AND INDEX_NAME = 'numero_do_cte'"),
                  "1");
    }
}

}  // namespace
