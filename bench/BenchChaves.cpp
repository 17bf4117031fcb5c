#include "bench/BenchChaves.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <QDate>
#include <QListWidget>

#include "ImportacaoCTeFixture.h"
#include "app/base/ChaveDeUmRegistroCTe.h"
#include "app/base/RespostaGravadaCTe.h"
#include "app/cte/nota.h"
#include "app/cte/registro/AutorizacaoCTe.h"
#include "app/dados/EnviosCTe.h"
#include "app/dados/NumeracaoDocumentos.h"
#include "app/dados/module.h"
#include "bench/ChavesSql.h"
#include "bench/Medida.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/rtl/DateTime.h"

namespace {

constexpr int ArquivosLote = 200;

// The authority's protocol of the CT-e Numero, as the stored records hold theirs (15 digits).
std::string ProtocoloCTe(int Numero) {
    char protocolo[32];
    std::snprintf(protocolo, sizeof protocolo, "13130%010d", Numero);
    return protocolo;
}

// The key of the company's CT-e Numero of series 1 issued on Emissao, in the state 31.
std::string ChaveCTe(const std::string& Cnpj, int Numero, const QDate& Emissao) {
    return MontarChaveAcesso(31, EncodeDate(Emissao.year(), Emissao.month(), Emissao.day()), Cnpj, 1, Numero, 1,
                             CodigoNumericoDoNumero(Numero), 57, -1);
}

// A case: the operation timed, and the untimed step after it that puts back what it changed, so that each round
// starts alike.
struct TOperacao {
    std::string Caso;
    std::function<void()> Medida;
    std::function<void()> Depois;
    bool Aquecer = true;  // run once untimed before the rounds; a long operation warms itself
};

// The median time of each operation, in microseconds, in the order given: every round runs each in turn.
std::vector<double> MedianasComRetorno(const std::vector<TOperacao>& Operacoes, int Rodadas) {
    for (const TOperacao& o : Operacoes)
        if (o.Aquecer) {
            o.Medida();
            if (o.Depois) o.Depois();
        }
    std::vector<std::vector<double>> tempos(Operacoes.size());
    for (int r = 0; r < Rodadas; ++r)
        for (size_t i = 0; i < Operacoes.size(); ++i) {
            tempos[i].push_back(Duracao(Operacoes[i].Medida));
            if (Operacoes[i].Depois) Operacoes[i].Depois();
        }
    std::vector<double> medianas;
    for (std::vector<double>& t : tempos) {
        std::sort(t.begin(), t.end());
        medianas.push_back(t[t.size() / 2]);
    }
    return medianas;
}

// A company holding Registros CT-e records numbered from 1, its own of series 1, issued 300 a day up to 30/09/2030:
// nine in ten authorized, with their keys and protocols, every tenth unsent; each with one to three NF-e lines. Its
// CT-e folder holds the processed files of the next 200 numbers, listed on the IMPORTAR CTE tab, and the main window
// stands on the last record, unsent.
class BaseChaves : public ImportacaoCTeTeste {
public:
    explicit BaseChaves(int Registros) : registros_(Registros) {
        Preencher();
        // What the program's start does to a company database once: its lookups' indexes among it.
        if (const std::vector<std::string> avisos = AtualizarNumeracao(Conexao()); !avisos.empty())
            throw std::runtime_error("a partida não preparou o banco: " + avisos.front());
        GravarArquivos();
        MostrarAba();
        ambiente_ = J().AmbienteEscolhido();
        estacaoAtual_ = EstacaoAtual(J().usuario);
        LerNaoEnviados();
        const auto outro = Consultar("SELECT `Chave_acesso`, `Protocolo` FROM `notassai` WHERE `NotaFiscal` = ?",
                                     {QString::number(registros_ / 2 + 1)});
        chaveDeOutro_ = outro.at(0).at(0).toString().toStdString();
        protocoloDeOutro_ = outro.at(0).at(1).toString().toStdString();
        chaveLivre_ = ChaveCTe(CnpjEmpresa, registros_ + 1000, QDate(2030, 9, 30));
        protocoloLivre_ = ProtocoloCTe(registros_ + 1000);
        maiorRegistro_ = Consultar("SELECT MAX(`INDEX`) FROM `notassai`").at(0).at(0);
        maiorLinha_ = Consultar("SELECT MAX(`ITEM`) FROM `itensnota`").at(0).at(0);
        VoltarAoAtual();
    }
    void TestBody() override {}

    // Each case with its median, in the table's order.
    std::vector<std::pair<std::string, double>> Medir(int Rodadas) {
        const std::vector<TOperacao> operacoes = {
            {"resposta gravada num CT-e não enviado", [&] { GravarResposta(); }, [&] { DesfazerResposta(); }},
            {"chave digitada que nenhum registro guarda", [&] { Conferir(chaveLivre_, protocoloLivre_, true); }, {}},
            {"chave digitada de outro registro", [&] { Conferir(chaveDeOutro_, protocoloDeOutro_, false); }, {}},
            {"GERAR CTE até o envio (decisão e marca)", [&] { Emitir(); },
             [&] { EmTransacao(Conexao(), [&] { EncerrarEnvioCTe(Conexao(), atual_); }); }},
            {"lote de 200 arquivos (por arquivo)", [&] { J().BitBtn64Click(); }, [&] { DesfazerLote(); }, false},
        };
        const std::vector<double> medianas = MedianasComRetorno(operacoes, Rodadas);
        std::vector<std::pair<std::string, double>> casos;
        for (size_t i = 0; i < operacoes.size(); ++i) casos.emplace_back(operacoes[i].Caso, medianas[i]);
        casos.back().second /= ArquivosLote;
        return casos;
    }

private:
    // The program's connection to the company, the window's.
    TConexaoBanco& Conexao() { return J().Modulo().zconection_talvi; }

    void Preencher() {
        Executar("SET SESSION max_recursive_iterations = 1000000");
        // Each common table made once: a key's digits read from a column, not from its expression made again per digit.
        Executar("SET SESSION optimizer_switch = 'derived_merge=off'");
        Executar(
            "INSERT INTO `notassai` (`NotaFiscal`, `Serie`, `Saida`, `OP4`, `DataEmissao`, `Chave_acesso`, "
            "`Protocolo`, `Enviada`, `RazaoSocial`, `Cnpj/Cpf`, `InscEstadual`, `Recebedor`, `Codcidade`, "
            "`Municipio`, `Uf`, `Codest`, `ALIQICMS`, `CondicaoPag`) WITH RECURSIVE " +
            SequenciaSql(registros_) + ", d AS (SELECT n, DATE_SUB('2030-09-30', INTERVAL (" +
            std::to_string(registros_) +
            " - n) DIV 300 DAY) AS emissao FROM s), c AS (SELECT n, emissao, CONCAT('31', "
            "DATE_FORMAT(emissao, '%y%m'), '" +
            CnpjEmpresa + "', '57001', LPAD(n, 9, '0'), '1', LPAD(MOD(n * 7919, 100000000), 8, '0')) AS base FROM d)" +
            TabelaRestoSql() + " SELECT n, '1', 'X', '57', emissao, IF(MOD(n, 10) = 0, NULL, " + ChaveSql +
            "), IF(MOD(n, 10) = 0, NULL, CONCAT('13130', LPAD(n, 10, '0'))), IF(MOD(n, 10) = 0, 0, 1), "
            "CONCAT('Cliente ', n), '11222333000181', '0623079040081', 'cliente@acao.test', '3106200', "
            "'Belo Horizonte', 'MG', '31', '12', 'A VISTA' FROM k");
        Executar(
            "INSERT INTO `itensnota` (`NumNota`, `Cor`, `Qte`, `QteComprada`, `QteVendida`, `ValorUnit`, "
            "`ValorTotal`, `mdfeenviado`, `incluidomdfe`) WITH RECURSIVE " +
            SequenciaSql(registros_) +
            ", l AS (SELECT 1 AS linha UNION ALL SELECT 2 UNION ALL SELECT 3), c AS (SELECT n, CONCAT('313009', "
            "'11222333000181', '55001', LPAD(n * 3 + linha, 9, '0'), '1', LPAD(MOD(n * 104729 + linha, "
            "100000000), 8, '0')) AS base FROM s JOIN l ON linha <= 1 + MOD(n, 3))" +
            TabelaRestoSql() + " SELECT n, " + ChaveSql + ", 1, '1,5', '1', 0.004, 100, '1', '1' FROM k");
    }

    void GravarArquivos() {
        for (int i = 1; i <= ArquivosLote; ++i) {
            char nome[32];
            std::snprintf(nome, sizeof nome, "%04d-cte.xml", i);
            GravarCTe(nome, registros_ + i);
        }
    }

    // The unsent records and the answers they are given: the last is the window's record, the others take turns.
    void LerNaoEnviados() {
        for (const auto& l : Consultar(
                 "SELECT `INDEX`, `NotaFiscal`, `DataEmissao` FROM `notassai` WHERE `Enviada` = 0 ORDER BY `INDEX`")) {
            const int numero = l[1].toInt();
            const std::string chave = ChaveCTe(CnpjEmpresa, numero, l[2].toDate());
            if (numero == registros_) {
                atual_ = l[0];
                chaveAtual_ = chave;
                continue;
            }
            TRespostaCTe resposta;
            resposta.Numero = std::to_string(numero);
            resposta.Chave = chave;
            resposta.Protocolo = ProtocoloCTe(numero);
            resposta.Ambiente = ambiente_;
            naoEnviados_.emplace_back(l[0], resposta);
        }
    }

    // The records read again (a batch leaves the window on its last one), the window back on its record.
    void VoltarAoAtual() {
        Reler();
        if (!Nota().Locate("INDEX", {atual_})) throw std::runtime_error("o registro da janela sumiu");
    }

    // The next unsent record takes its answer, its row locked first, as the roads that record one do.
    void GravarResposta() {
        const auto& [registro, resposta] = naoEnviados_[proxima_ % naoEnviados_.size()];
        EmTransacao(Conexao(), [&] {
            Conexao().Consultar("SELECT `INDEX` FROM `notassai` WHERE `INDEX` = ? FOR UPDATE", {registro});
            const TRespostaGravada gravada = GravarRespostaCTe(Conexao(), registro, resposta);
            if (gravada.Desfecho != TRespostaGravada::TDesfecho::Gravada)
                throw std::runtime_error("resposta não gravada: " + gravada.Texto);
        });
    }
    void DesfazerResposta() {
        Conexao().Executar(
            "UPDATE `notassai` SET `Enviada` = 0, `denegada` = NULL, `Cancelada` = NULL, `Inutilizada` = NULL, "
            "`Chave_acesso` = NULL, `Protocolo` = NULL, `tpamb` = NULL WHERE `INDEX` = ?",
            {naoEnviados_[proxima_++ % naoEnviados_.size()].first});
    }

    void Conferir(const std::string& Chave, const std::string& Protocolo, bool Livre) {
        const std::string outro = ChaveDigitadaDeOutro(Conexao(), atual_, Chave, Protocolo);
        if (outro.empty() != Livre) throw std::runtime_error("chave digitada: \"" + outro + "\"");
    }

    // "GERAR CTE" up to the send: its decision, then the record marked as being sent.
    void Emitir() {
        const TEmissaoDecidida decisao = DecidirEmissaoCTe(J().Modulo(), Nota(), ambiente_, false, estacaoAtual_);
        if (decisao.Acao != TEmissaoDecidida::TAcao::Enviar)
            throw std::runtime_error("GERAR CTE não enviaria: " + decisao.Recusa);
        MarcarEnvioDoRegistro(Nota(), chaveAtual_, ambiente_, estacaoAtual_);
    }

    // The batch's records and lines removed, once every file was loaded.
    void DesfazerLote() {
        const int64_t carregados = Conexao().Executar("DELETE FROM `notassai` WHERE `INDEX` > ?", {maiorRegistro_});
        Conexao().Executar("DELETE FROM `itensnota` WHERE `ITEM` > ?", {maiorLinha_});
        if (carregados != ArquivosLote)
            throw std::runtime_error("lote: " + std::to_string(carregados) + " registros de " +
                                     std::to_string(ArquivosLote) + " arquivos; " +
                                     (J().ListBox1->count() ? J().ListBox1->item(0)->text().toStdString() : ""));
        VoltarAoAtual();
    }

    int registros_;
    TpcnTipoAmbiente ambiente_ = taHomologacao;
    std::string estacaoAtual_;
    QVariant atual_;  // the window's record
    std::string chaveAtual_;
    std::vector<std::pair<QVariant, TRespostaCTe>> naoEnviados_;
    size_t proxima_ = 0;
    std::string chaveLivre_, protocoloLivre_, chaveDeOutro_, protocoloDeOutro_;
    QVariant maiorRegistro_, maiorLinha_;  // the last keys before a batch
};

}  // namespace

void MedirChaves(int Rodadas) {
    const auto mil = BaseChaves(1000).Medir(Rodadas);
    const auto cemMil = BaseChaves(100000).Medir(Rodadas);
    std::vector<TLinhaTabela> linhas;
    for (size_t i = 0; i < mil.size(); ++i) {
        const std::string menor = mil[i].first + ", 1.000 CT-e";
        linhas.push_back({menor, mil[i].second, "", 0});
        linhas.push_back({cemMil[i].first + ", 100.000 CT-e", cemMil[i].second, menor, mil[i].second});
    }
    ImprimirTabela("Buscas de uma chave e de um número (" + std::to_string(Rodadas) + " rodadas intercaladas)", linhas);
}
