#include "app/dados/NumeracaoDocumentos.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>

#include "app/dados/AjusteTabelas.h"
#include "app/dados/AtualizacoesUnicas.h"
#include "app/dados/AutorizacaoRegistrada.h"
#include "app/dados/ChaveAcesso.h"
#include "app/dados/ChavesGravadasCTe.h"
#include "app/dados/EnviosCTe.h"
#include "app/dados/IndicesBuscas.h"
#include "app/dados/InutilizacoesCTe.h"
#include "app/dados/MovimentosExcluidosCTe.h"
#include "app/dados/MovimentosRemovidos.h"
#include "app/dados/NumeroDocumento.h"
#include "app/dados/SerieDocumento.h"
#include "app/dados/TravaChaveCTe.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/EscritorDDL.h"
#include "platform/rtl/TextUtil.h"

namespace {

constexpr const char* TabelaContadores = "numeracao";
constexpr const char* TabelaCodigos = "codigos";

// A counter row: its table and the values of its key (the key's columns are the table's first two).
struct TContador {
    const char* Tabela;
    const char* ColunaA;
    const char* ColunaB;
    QVariant A;
    QVariant B;
};

// The last number of the counter, its row made when missing and locked until the transaction ends: a second
// station waits here for the first one's transaction, then reads what the first one took.
int64_t TravarContador(TConexaoBanco& Conexao, const TContador& C) {
    if (!Conexao.EmTransacao())
        throw EBancoDados("O número de um registro novo só é reservado dentro de uma transação.");
    const std::string tabela = Identificador(C.Tabela);
    const std::string chave = Identificador(C.ColunaA) + " = ? AND " + Identificador(C.ColunaB) + " = ?";
    // An insert that finds the row locks it for writing at once (a plain read would take a shared lock first, and
    // two workstations upgrading theirs would deadlock).
    Conexao.Executar("INSERT INTO " + tabela + " (" + Identificador(C.ColunaA) + ", " + Identificador(C.ColunaB) +
                         ", `ultimo`) VALUES (?, ?, 0) ON DUPLICATE KEY UPDATE `ultimo` = `ultimo`",
                     {C.A, C.B});
    const auto linhas =
        Conexao.Consultar("SELECT `ultimo` FROM " + tabela + " WHERE " + chave + " FOR UPDATE", {C.A, C.B});
    return linhas.empty() ? 0 : linhas[0][0].toLongLong();
}

void AvancarContador(TConexaoBanco& Conexao, const TContador& C, int64_t Numero) {
    Conexao.Executar("UPDATE " + Identificador(C.Tabela) + " SET `ultimo` = ? WHERE " + Identificador(C.ColunaA) +
                         " = ? AND " + Identificador(C.ColunaB) + " = ?",
                     {QVariant::fromValue<qlonglong>(Numero), C.A, C.B});
}

// One kind of the company's own documents: where they are stored and what tells them from the other rows there.
struct TNumeracao {
    const char* Modelo;
    const char* Documento;  // the name the clerk knows, in the lines about numbers passed over
    const char* Tabela;
    const char* Numero;
    const char* Proprios;     // the condition of the company's own rows, their issuer aside
    const char* Serie;        // the series column; null when every series shares the numbers
    const char* ColunaChave;  // a generated column the key is made on; null: the key is on Numero itself
    const char* Chave;        // the unique key's name
    // Generated columns of the company's own rows (null for the others), read through their indexes: the series'
    // number, the issuer (Emitente), the number's whole value (digits alone, up to 18) and its value (ValorNumero).
    // Null: none, and the numbering reads the table itself.
    const char* ColunaSerie;
    const char* ColunaEmitente;
    const char* ColunaInteiro;
    const char* ColunaValor;
    // Keys (and generated columns) of those names made by earlier versions, dropped once Chave is made.
    const char* ChavesAntigas[2];
    std::string (*Emitente)();  // a row's issuer (SQL); null when every row is the company's
    // What names a row holding a number: its key, model and name columns.
    const char* Registro;
    const char* ColunaModelo;
    const char* Nome;
};

// A CT-e row's issuer: the CNPJ its access key names (stored as ChaveLida reads it, 44 characters), upper-cased; empty
// for a row without such a key, which "GERAR CTE" would send under the company's CNPJ. The carrier columns decide
// nothing: the clerk picks a hired truck's owner there, and the loaders write the document's issuer there.
std::string EmitenteCTe() {
    return "IF(CHAR_LENGTH(COALESCE(`Chave_acesso`, '')) = 44, UPPER(SUBSTRING(`Chave_acesso`, 7, 14)), '')";
}

// The company's CT-e are its outgoing rows of model 57 that it issued (EmitenteCTe); imported outgoing NF-e, incoming
// notes and other carriers' CT-e are not.
constexpr TNumeracao CTe{.Modelo = "57",
                         .Documento = "CTE",
                         .Tabela = "notassai",
                         .Numero = "NotaFiscal",
                         .Proprios = "`Saida` = 'X' AND `OP4` = '57'",
                         .Serie = "Serie",
                         .ColunaChave = "numero_do_cte",
                         .Chave = "numero_do_cte",
                         .ColunaSerie = "serie_do_cte",
                         .ColunaEmitente = "emitente_do_cte",
                         .ColunaInteiro = "inteiro_do_cte",
                         .ColunaValor = "valor_do_cte",
                         .ChavesAntigas = {"numero_da_serie", "numero_proprio"},
                         .Emitente = EmitenteCTe,
                         .Registro = "INDEX",
                         .ColunaModelo = "OP4",
                         .Nome = "RazaoSocial"};
constexpr TNumeracao MDFe{.Modelo = "58",
                          .Documento = "MDFE",
                          .Tabela = "mdfe",
                          .Numero = "nummdfe",
                          .Proprios = "`nummdfe` IS NOT NULL",
                          .Serie = nullptr,
                          .ColunaChave = nullptr,
                          .Chave = "nummdfe_unico",
                          .ColunaSerie = nullptr,
                          .ColunaEmitente = nullptr,
                          .ColunaInteiro = nullptr,
                          .ColunaValor = nullptr,
                          .ChavesAntigas = {},
                          .Emitente = nullptr,
                          .Registro = "id",
                          .ColunaModelo = "modelo",
                          .Nome = nullptr};
constexpr const TNumeracao* Numeracoes[] = {&CTe, &MDFe};

const TNumeracao& Numeracao(TDocumentoProprio Documento) { return Documento == TDocumentoProprio::CTe ? CTe : MDFe; }

// What the unique key holds for a row: its series' number and its number's value for the company's own rows, null
// for the others.
std::string ValorChave(const TNumeracao& N) {
    if (!N.ColunaChave) return Identificador(N.Numero);
    return std::string("IF(") + N.Proprios + ", CONCAT(" + NumeroSerieSql(N.Serie) + ", '/', " +
           ValorNumeroSql(N.Numero) + "), NULL)";
}

// The generated columns of a numbering and their indexes: the key's column, and those the highest number of a series
// (by series, issuer and whole value: one index entry read per issuer) and the numbers two rows hold (by value and
// series, in the index's order) are read through. Virtual and invisible: computed by the server from the row, so that
// every writer of a number keeps them, and seen by no dataset.
TAjusteTabela AjusteNumeracao(const TNumeracao& N) {
    const auto gerada = [&](const char* Nome, const char* Tipo, const std::string& Valor) {
        return ColunaAcrescentada(Nome, Identificador(Nome) + " " + Tipo + " AS (IF(" + N.Proprios + ", " + Valor +
                                            ", NULL)) VIRTUAL INVISIBLE");
    };
    const std::string numero = "TRIM(" + Identificador(N.Numero) + ")";
    const std::string inteiro = "IF(" + numero + " <> '' AND CHAR_LENGTH(" + numero + ") <= 18 AND " + numero +
                                " NOT REGEXP '[^0-9]', CAST(" + numero + " AS UNSIGNED), NULL)";
    TAjusteTabela ajuste{N.Tabela, {}, "as buscas rápidas do próximo número e dos números repetidos"};
    if (N.ColunaChave)
        ajuste.Exigencias.push_back(ColunaAcrescentada(
            N.ColunaChave, Identificador(N.ColunaChave) + " VARCHAR(40) AS (" + ValorChave(N) + ") VIRTUAL INVISIBLE"));
    if (N.ColunaInteiro)
        ajuste.Exigencias.insert(
            ajuste.Exigencias.end(),
            {gerada(N.ColunaSerie, "BIGINT UNSIGNED", NumeroSerieSql(N.Serie)),
             gerada(N.ColunaEmitente, "VARCHAR(14)", N.Emitente()), gerada(N.ColunaInteiro, "BIGINT UNSIGNED", inteiro),
             gerada(N.ColunaValor, "VARCHAR(20)", ValorNumeroSql(N.Numero)),
             Indice(N.ColunaInteiro, {N.ColunaSerie, N.ColunaEmitente, N.ColunaInteiro}),
             Indice(N.ColunaValor, {N.ColunaValor, N.ColunaSerie})});
    return ajuste;
}

// Whether the numbering's rows are read through the indexes of its generated columns, named after them (a database
// the start could not change yet has none, and the table itself is read).
bool Indexada(TConexaoBanco& Conexao, const TNumeracao& N) {
    if (!N.ColunaInteiro) return false;
    const auto indices = Conexao.Consultar(
        "SELECT COUNT(DISTINCT INDEX_NAME) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() AND "
        "TABLE_NAME = ? AND INDEX_NAME IN (?, ?)",
        {QString(N.Tabela), QString(N.ColunaInteiro), QString(N.ColunaValor)});
    return indices[0][0].toInt() == 2;
}

bool Existe(TConexaoBanco& Conexao, const std::string& Sql, const std::vector<QVariant>& Valores) {
    return !Conexao.Consultar(Sql, Valores).empty();
}

bool TemChave(TConexaoBanco& Conexao, const char* Tabela, const char* Chave) {
    return Existe(Conexao,
                  "SELECT 1 FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? AND "
                  "INDEX_NAME = ?",
                  {QString(Tabela), QString(Chave)});
}

// What adding the key found: the repetitions that keep it from being added, or the table held by another station.
struct TChaveAdicionada {
    std::vector<std::string> Repetidos;
    std::vector<std::string> Ocupada;
};

// The values of the unique key that two or more of the company's own rows hold, each with how many.
std::vector<std::vector<QVariant>> RepetidosDaChave(TConexaoBanco& Conexao, const TNumeracao& N) {
    if (Indexada(Conexao, N))
        return Conexao.Consultar("SELECT CONCAT(" + Identificador(N.ColunaSerie) + ", '/', " +
                                 Identificador(N.ColunaValor) + "), COUNT(*) FROM " + Identificador(N.Tabela) +
                                 " WHERE " + Identificador(N.ColunaValor) + " IS NOT NULL GROUP BY " +
                                 Identificador(N.ColunaValor) + ", " + Identificador(N.ColunaSerie) +
                                 " HAVING COUNT(*) > 1");
    const std::string valor = ValorChave(N);
    return Conexao.Consultar("SELECT " + valor + ", COUNT(*) FROM " + Identificador(N.Tabela) + " WHERE " + N.Proprios +
                             " GROUP BY " + valor + " HAVING COUNT(*) > 1 ORDER BY 1");
}

// Adds the key, or returns what keeps it from being added. The keys of earlier versions are dropped by the statement
// that adds it, so that a table keeps one of them until it has the new one. A key column the start could not add yet
// (AjusteNumeracao, which told so) leaves the key for the next start.
TChaveAdicionada ChaveUnica(TConexaoBanco& Conexao, const TNumeracao& N) {
    if (!TemTabela(Conexao, N.Tabela) || TemChave(Conexao, N.Tabela, N.Chave)) return {};
    if (N.ColunaChave && !TemColuna(Conexao, N.Tabela, N.ColunaChave)) return {};
    std::vector<std::string> repetidos;
    for (const auto& linha : RepetidosDaChave(Conexao, N))
        repetidos.push_back("O número " + linha[0].toString().toStdString() + " aparece em " +
                            linha[1].toString().toStdString() + " documentos próprios de modelo " + N.Modelo +
                            " (tabela " + N.Tabela +
                            "); nada foi apagado, e a chave que impede números repetidos só será criada depois de "
                            "corrigidos.");
    if (!repetidos.empty()) return {repetidos, {}};
    std::string alteracao = "ADD UNIQUE KEY " + Identificador(N.Chave) + " (" +
                            Identificador(N.ColunaChave ? N.ColunaChave : N.Numero) + ")";
    for (const char* antiga : N.ChavesAntigas) {
        if (!antiga) continue;
        if (TemChave(Conexao, N.Tabela, antiga)) alteracao += ", DROP KEY " + Identificador(antiga);
        if (TemColuna(Conexao, N.Tabela, antiga)) alteracao += ", DROP COLUMN " + Identificador(antiga);
    }
    if (!AlterarTabelaComEspera(Conexao, N.Tabela, alteracao))
        return {{}, {TextoTabelaOcupada(N.Tabela, "a chave que impede números repetidos")}};
    return {};
}

std::string SoLetrasEDigitos(const std::string& Texto) {
    std::string limpo;
    for (const char c : Texto)
        if (std::isalnum(static_cast<unsigned char>(c))) limpo += static_cast<char>(std::toupper(c));
    return limpo;
}

// The largest whole number among the company's own documents of the series: through the index of the series, the
// issuer and the whole value, the highest entry of each issuer of the series (the company's, and no issuer's).
int64_t MaiorProprio(TConexaoBanco& Conexao, const TNumeracao& N, int64_t Serie, const std::string& CnpjEmpresa) {
    const std::string cnpj = SoLetrasEDigitos(CnpjEmpresa);
    std::vector<QVariant> valores;
    std::string sql;
    if (Indexada(Conexao, N)) {
        const std::string serie = Identificador(N.ColunaSerie), emitente = Identificador(N.ColunaEmitente);
        sql = "SELECT MAX(`maior`) FROM (SELECT MAX(" + Identificador(N.ColunaInteiro) + ") AS `maior` FROM " +
              Identificador(N.Tabela) + " WHERE " + serie + " = ?";
        valores.push_back(QVariant::fromValue<qlonglong>(Serie));
        if (!cnpj.empty()) {
            sql += " AND " + emitente + " IN ('', ?)";
            valores.push_back(QString::fromStdString(cnpj));
        }
        sql += " GROUP BY " + serie + ", " + emitente + ") AS `maiores`";
    } else {
        const std::string numero = "TRIM(" + Identificador(N.Numero) + ")";
        sql = "SELECT MAX(CAST(" + numero + " AS UNSIGNED)) FROM " + Identificador(N.Tabela) + " WHERE " + N.Proprios +
              " AND " + numero + " REGEXP '^[0-9]{1,18}$'";
        if (N.Serie) {
            sql += " AND " + NumeroSerieSql(N.Serie) + " = ?";
            valores.push_back(QVariant::fromValue<qlonglong>(Serie));
        }
        if (N.Emitente && !cnpj.empty()) {
            sql += " AND " + N.Emitente() + " IN ('', ?)";
            valores.push_back(QString::fromStdString(cnpj));
        }
    }
    const auto linhas = Conexao.Consultar(sql, valores);
    return linhas.empty() || linhas[0][0].isNull() ? 0 : linhas[0][0].toLongLong();
}

// The line about a number that a row of the table already holds; nothing when no row holds it.
std::optional<std::string> Ocupante(TConexaoBanco& Conexao, const TNumeracao& N, int64_t Numero) {
    const auto coluna = [](const char* Nome) { return Nome ? Identificador(Nome) : std::string("''"); };
    const std::string emitente = N.Emitente ? N.Emitente() : "''";
    const TCondicaoSql numero = CondicaoNumero(N.Numero, std::to_string(Numero));
    const auto linhas = Conexao.Consultar("SELECT " + coluna(N.Registro) + ", " + coluna(N.ColunaModelo) + ", " +
                                              coluna(N.Serie) + ", " + emitente + ", " + coluna(N.Nome) + " FROM " +
                                              Identificador(N.Tabela) + " WHERE " + numero.Sql + " LIMIT 1",
                                          numero.Valores);
    if (linhas.empty()) return std::nullopt;
    const auto texto = [&](int Coluna) { return linhas[0][Coluna].toString().trimmed().toStdString(); };
    std::string detalhes;
    const std::pair<const char*, std::string> partes[] = {
        {"modelo ", texto(1)}, {"série ", texto(2)}, {"CNPJ ", texto(3)}, {"", texto(4)}};
    for (const auto& [rotulo, valor] : partes)
        if (!valor.empty()) detalhes += (detalhes.empty() ? "" : ", ") + std::string(rotulo) + valor;
    return std::string(N.Documento) + " " + std::to_string(Numero) + " pulado: o número já é do registro " + texto(0) +
           " da tabela " + N.Tabela + (detalhes.empty() ? "" : " (" + detalhes + ")");
}

// A CT-e number the authority voided, in any environment (the numbers are one sequence for both), passed over with
// the rest of its range: the line about them; nothing when Alocado's number was not voided.
std::optional<std::string> Inutilizados(TConexaoBanco& Conexao, TDocumentoProprio Documento, int64_t Serie,
                                        TNumeroAlocado& Alocado) {
    if (Documento != TDocumentoProprio::CTe) return std::nullopt;
    const std::optional<TInutilizacaoCTe> i = InutilizacaoDoNumeroCTe(Conexao, Serie, Alocado.Numero, std::nullopt);
    if (!i) return std::nullopt;
    const std::string pulados = std::to_string(Alocado.Numero) +
                                (i->Final > Alocado.Numero ? " a " + std::to_string(i->Final) + " pulados" : " pulado");
    Alocado.Numero = i->Final + 1;
    return std::string(CTe.Documento) + " " + pulados + ": inutilizado" + (i->Final > i->Inicial ? "s" : "") +
           " na SEFAZ (números " + std::to_string(i->Inicial) + " a " + std::to_string(i->Final) + " da série " +
           std::to_string(Serie) + (i->Protocolo.empty() ? "" : ", protocolo " + i->Protocolo) + ")";
}

// The numbers (by their value) that two or more of the company's own CT-e hold, whatever their series: one message
// each, naming every record that holds it and what the clerk does so that each NF-e line ends on one record; nothing is
// deleted.
std::vector<std::string> NumerosRepartidos(TConexaoBanco& Conexao) {
    if (!TemTabela(Conexao, CTe.Tabela)) return {};
    const bool semChave = !TemChave(Conexao, CTe.Tabela, CTe.Chave);
    // In the order of the index of the values, reading no row of the table.
    const std::string valor = Identificador(CTe.ColunaValor);
    const std::string repetidos =
        Indexada(Conexao, CTe) ? "SELECT " + valor + " FROM `notassai` WHERE " + valor + " IS NOT NULL GROUP BY " +
                                     valor + " HAVING COUNT(*) > 1"
                               : "SELECT " + ValorNumeroSql(CTe.Numero) + " AS valor FROM `notassai` WHERE " +
                                     std::string(CTe.Proprios) + " GROUP BY valor HAVING COUNT(*) > 1 ORDER BY 1";
    std::vector<std::string> avisos;
    for (const auto& linha : Conexao.Consultar(repetidos)) {
        const std::string numero = linha[0].toString().toStdString();
        const std::vector<TDonoNumero> donos = DonosDoNumero(Conexao, numero);
        std::vector<std::string> nomes;
        int autorizados = 0;
        for (const TDonoNumero& d : donos) {
            nomes.push_back(TextoDono(d));
            autorizados += d.Autorizado ? 1 : 0;
        }
        avisos.push_back(
            "O número " + numero + " é de " + std::to_string(donos.size()) + " registros: " + EnumerarTexto(nomes) +
            ". As notas fiscais (NF-e) se ligam ao CT-e só pelo número, e cada um deles mostra as de todos; nada foi "
            "apagado" +
            (semChave ? ", e a chave que impede números repetidos só será criada depois de corrigidos" : "") +
            ". Cada número guarda um só CT-e: abra cada CT-e não enviado que não deve ficar com o número " + numero +
            " e dê a ele outro número em \"Numero CTE\" (GRAVAR), ou exclua-o em \"Excluir CTE\"; o programa "
            "pergunta quais NF-e são dele, que vão com ele, e as outras ficam no número " +
            numero +
            (autorizados > 0 ? ", com o CT-e autorizado, que fica com ele e com as NF-e do seu documento" : "") +
            ". Enquanto outro registro tiver o número, um CT-e não enviado não é gravado nem enviado.");
    }
    return avisos;
}

}  // namespace

std::vector<std::string> InstrucoesContadores(const std::string& Banco) {
    const std::string prefixo = Banco.empty() ? "" : Identificador(Banco) + ".";
    return {"CREATE TABLE IF NOT EXISTS " + prefixo + Identificador(TabelaContadores) +
                " (`modelo` VARCHAR(2) NOT NULL, `serie` INT NOT NULL, `ultimo` BIGINT NOT NULL DEFAULT 0,"
                " PRIMARY KEY (`modelo`, `serie`)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4",
            "CREATE TABLE IF NOT EXISTS " + prefixo + Identificador(TabelaCodigos) +
                " (`tabela` VARCHAR(64) NOT NULL, `coluna` VARCHAR(64) NOT NULL, `ultimo` BIGINT NOT NULL DEFAULT 0,"
                " PRIMARY KEY (`tabela`, `coluna`)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4",
            InstrucaoEnviosCTe(Banco),
            InstrucaoMovimentosExcluidosCTe(Banco),
            InstrucaoMovimentosRemovidos(Banco),
            InstrucaoInutilizacoesCTe(Banco),
            InstrucaoChavesInutilizadasCTe(Banco),
            InstrucaoMarcasPendentesCTe(Banco),
            InstrucaoTravasChaveCTe(Banco),
            InstrucaoAtualizacoesBanco(Banco)};
}

void PrepararContadores(TConexaoBanco& Conexao) {
    for (const std::string& instrucao : InstrucoesContadores("")) Conexao.Executar(instrucao);
    AtualizarEnviosCTe(Conexao);
}

std::vector<std::string> AtualizarNumeracao(TConexaoBanco& Conexao) {
    std::vector<std::string> avisos;
    const auto somar = [&](const std::vector<std::string>& Mais) {
        avisos.insert(avisos.end(), Mais.begin(), Mais.end());
    };
    const auto ajustar = [&](const TAjusteTabela& Ajuste) {
        if (const TResultadoAjuste feito = AjustarTabela(Conexao, Ajuste); feito.Aviso) avisos.push_back(*feito.Aviso);
    };
    const auto comCTe = [&](const std::function<void()>& Passo) {
        if (TemTabela(Conexao, CTe.Tabela)) Passo();
    };
    // Each step named as the clerk is told when it fails; the others still run, and the next start runs it again.
    const std::pair<const char*, std::function<void()>> passos[] = {
        {"as tabelas da numeração", [&] { PrepararContadores(Conexao); }},
        {"a leitura das chaves e protocolos gravados por versões anteriores",
         [&] {
             comCTe([&] {
                 AtualizarUmaVez(Conexao, PassoChavesLidasCTe, [&] {
                     const TChavesGravadas chaves = AtualizarChavesGravadasCTe(Conexao);
                     somar(chaves.Avisos);
                     return chaves.Concluida;
                 });
             });
         }},
        {"as chaves dos números inutilizados",
         [&] {
             comCTe([&] {
                 AtualizarUmaVez(Conexao, "chaves_inutilizadas_cte",
                                 [&] { return AtualizarChavesInutilizadasCTe(Conexao); });
             });
         }},
        {"as colunas e os índices da numeração", [&] { ajustar(AjusteNumeracao(CTe)); }},
        {"as chaves que impedem números repetidos",
         [&] {
             for (const TNumeracao* n : Numeracoes) {
                 const TChaveAdicionada chave = ChaveUnica(Conexao, *n);
                 // A CT-e number repeated is told with every record holding it, whatever its series
                 // (NumerosRepartidos).
                 if (n != &CTe) somar(chave.Repetidos);
                 somar(chave.Ocupada);
             }
         }},
        {"os índices das buscas", [&] { somar(CriarIndicesBuscas(Conexao)); }},
        {"a conferência dos números repetidos", [&] { somar(NumerosRepartidos(Conexao)); }},
    };
    for (const auto& [nome, passo] : passos) {
        try {
            passo();
        } catch (const std::exception& e) {
            avisos.push_back("O programa não pôde preparar " + std::string(nome) + " no banco de dados da empresa: " +
                             e.what() + ". Isso fica para a próxima vez que o programa for aberto.");
        }
    }
    return avisos;
}

TNumeroAlocado AlocarNumero(TConexaoBanco& Conexao, TDocumentoProprio Documento, const std::string& Serie,
                            const std::string& CnpjEmpresa) {
    if (!Conexao.EmTransacao()) throw EBancoDados("O número de um documento só é reservado dentro de uma transação.");
    const TNumeracao& n = Numeracao(Documento);
    const int64_t serie = n.Serie ? NumeroSerie(Serie) : 0;
    const TContador contador{TabelaContadores, "modelo", "serie", QString(n.Modelo),
                             QVariant::fromValue<qlonglong>(serie)};
    const int64_t ultimo = TravarContador(Conexao, contador);
    // The series share the CT-e numbers: one series' number is not another's while it is taken.
    if (Documento == TDocumentoProprio::CTe) TravarNumerosCTe(Conexao);
    TNumeroAlocado alocado;
    alocado.Numero = std::max(ultimo, MaiorProprio(Conexao, n, serie, CnpjEmpresa)) + 1;
    for (;;) {
        if (std::optional<std::string> ocupante = Ocupante(Conexao, n, alocado.Numero)) {
            alocado.Pulados.push_back(std::move(*ocupante));
            ++alocado.Numero;
        } else if (std::optional<std::string> inutilizados = Inutilizados(Conexao, Documento, serie, alocado)) {
            alocado.Pulados.push_back(std::move(*inutilizados));
        } else {
            break;
        }
    }
    AvancarContador(Conexao, contador, alocado.Numero);
    return alocado;
}

int64_t AlocarCodigo(TConexaoBanco& Conexao, const std::string& Tabela, const std::string& Coluna,
                     const std::string& Maior) {
    const TContador contador{TabelaCodigos, "tabela", "coluna", QString::fromStdString(Tabela),
                             QString::fromStdString(Coluna)};
    TravarContador(Conexao, contador);
    const std::string maior =
        Maior.empty() ? "SELECT MAX(" + Identificador(Coluna) + ") FROM " + Identificador(Tabela) : Maior;
    const auto linhas = Conexao.Consultar(maior);
    const int64_t gravado = linhas.empty() || linhas[0][0].isNull() ? 0 : static_cast<int64_t>(linhas[0][0].toDouble());
    AvancarContador(Conexao, contador, gravado + 1);
    return gravado + 1;
}

void TravarNumerosCTe(TConexaoBanco& Conexao) {
    // A row of the codes' counters that no code is taken from: its lock alone serializes the numbers.
    TravarContador(Conexao, {TabelaCodigos, "tabela", "coluna", QString(CTe.Tabela), QString(CTe.Numero)});
}

namespace {

// The columns a holder is read with, from `notassai` n and the mark of its send under way `envio_cte` e.
std::string SelecaoDonos() {
    return "SELECT n.`INDEX`, TRIM(n.`NotaFiscal`), TRIM(COALESCE(n.`Serie`, '')), n.`OP4`, " +
           SqlAutorizacaoRegistrada("n") +
           ", COALESCE(n.`Cancelada`, 0) = 1, TRIM(COALESCE(n.`denegada`, '')) = '1', COALESCE(n.`Inutilizada`, 0) = "
           "1, "
           "COALESCE(n.`Chave_acesso`, ''), COALESCE(n.`Protocolo`, ''), e.`chave` FROM `notassai` n LEFT JOIN "
           "`envio_cte` e ON e.`registro` = n.`INDEX` WHERE ";
}

// The rows of the CT-e table that the conditions Onde (each with its values, each served by an index) take, by their
// key, once each.
std::vector<TDonoNumero> Donos(TConexaoBanco& Conexao, const std::vector<TCondicaoSql>& Onde) {
    std::string sql;
    std::vector<QVariant> valores;
    for (const TCondicaoSql& c : Onde) {
        sql += (sql.empty() ? "" : " UNION ") + SelecaoDonos() + c.Sql;
        valores.insert(valores.end(), c.Valores.begin(), c.Valores.end());
    }
    std::vector<TDonoNumero> donos;
    if (sql.empty()) return donos;
    for (const auto& linha : Conexao.Consultar(sql + " ORDER BY 1", valores)) {
        const bool autorizado = linha[4].toBool(), cancelado = linha[5].toBool(), denegado = linha[6].toBool();
        const std::string envio = ChaveLida(linha[10]);
        const std::string situacao = denegado            ? "com o uso denegado"
                                     : autorizado        ? (cancelado ? "autorizado e cancelado" : "autorizado")
                                     : linha[7].toBool() ? "inutilizado"
                                     : !envio.empty()    ? "enviado à SEFAZ e ainda sem resposta registrada"
                                                         : "não enviado";
        donos.push_back({linha[0], linha[1].toString().toStdString(), linha[2].toString().toStdString(),
                         ModeloDeCTe(linha[3].toString().toStdString()), autorizado || denegado, situacao,
                         ChaveLida(linha[8]), ChaveLida(linha[9]), autorizado ? "" : envio});
    }
    return donos;
}

}  // namespace

std::vector<TDonoNumero> DonosDoNumero(TConexaoBanco& Conexao, const std::string& Numero) {
    // The same number written otherwise ("09" for 9) is the same CT-e number.
    return Donos(Conexao, {CondicaoNumero(CTe.Numero, Numero)});
}

std::vector<TDonoNumero> DonosDaChave(TConexaoBanco& Conexao, const std::string& Chave, const std::string& Protocolo) {
    const std::string chave = ChaveLida(Chave), protocolo = ChaveLida(Protocolo);
    std::vector<TCondicaoSql> onde;
    if (!chave.empty()) {
        onde.push_back({"n.`Chave_acesso` = ?", {QString::fromStdString(chave)}});
        onde.push_back({"e.`chave` = ?", {QString::fromStdString(chave)}});
    }
    if (!protocolo.empty()) onde.push_back({"n.`Protocolo` = ?", {QString::fromStdString(protocolo)}});
    return Donos(Conexao, onde);
}

const TDonoNumero* OutroDono(const std::vector<TDonoNumero>& Donos, const QVariant& Registro) {
    for (const TDonoNumero& d : Donos)
        if (Registro.isNull() || d.Registro.toLongLong() != Registro.toLongLong()) return &d;
    return nullptr;
}

std::string TextoNumeroDeOutro(const TDonoNumero& Dono) {
    return "o número " + Dono.Numero + " já é " + (Dono.CTe ? "do CT-e " : "da nota ") + Dono.Numero +
           (Dono.Serie.empty() ? " sem série" : " da série " + Dono.Serie) + " (registro " +
           Dono.Registro.toString().toStdString() + "); cada número guarda um só CT-e";
}

namespace {

// Condicao taking only the rows issued by CnpjEmpresa (EmitenteCTe; empty: every issuer).
TCondicaoSql DoEmitente(TCondicaoSql Condicao, const std::string& CnpjEmpresa) {
    if (const std::string cnpj = SoLetrasEDigitos(CnpjEmpresa); !cnpj.empty()) {
        Condicao.Sql += " AND " + CTe.Emitente() + " IN ('', ?)";
        Condicao.Valores.push_back(QString::fromStdString(cnpj));
    }
    return Condicao;
}

}  // namespace

TCondicaoSql CTeProprioDaSerie(int64_t Serie, const std::string& CnpjEmpresa) {
    return DoEmitente({std::string(CTe.Proprios) + " AND " + NumeroSerieSql(CTe.Serie) + " = ?",
                       {QVariant::fromValue<qlonglong>(Serie)}},
                      CnpjEmpresa);
}

bool ModeloDeCTe(const std::string& Modelo) {
    const std::string modelo = Trim(Modelo);
    return modelo.empty() || modelo == CTe.Modelo;
}

TCondicaoSql CondicaoCTeDaEmpresa(const std::string& CnpjEmpresa) {
    // TRIM takes the blanks around the model away as ModeloDeCTe does; a null model is none.
    return DoEmitente({"`Saida` = 'X' AND TRIM(COALESCE(" + Identificador(CTe.ColunaModelo) + ", '')) IN ('', ?)",
                       {QString(CTe.Modelo)}},
                      CnpjEmpresa);
}

std::string TextoDono(const TDonoNumero& Dono) {
    return std::string(Dono.CTe ? "CT-e " : "nota ") + Dono.Numero +
           (Dono.Serie.empty() ? " sem série" : " da série " + Dono.Serie) + " (registro " +
           Dono.Registro.toString().toStdString() + (Dono.CTe ? ", " + Dono.Situacao : "") + ")";
}

std::string TextoDonos(const std::vector<TDonoNumero>& Donos, bool De) {
    std::vector<std::string> nomes;
    for (const TDonoNumero& d : Donos)
        nomes.push_back(std::string(De ? "d" : "") + (d.CTe ? "o " : "a ") + TextoDono(d));
    return EnumerarTexto(nomes);
}
