/*
 * Writes the SQL text of a stored procedure that makes a company's database and grants the
 * program's account rights on it, then installs and calls that procedure. Definicao joins the
 * procedure's header, the refusals built by Motivos and the statements that do the work;
 * DefinirRotinaCriarBanco sends the result over the administrator's connection and grants its
 * execution. The other two public functions run on the program's account: one asks whether the
 * procedure can be seen, the other calls it. The checks on a requested name run on the server,
 * inside the procedure, before it changes anything.
 */
#include "app/dados/RotinaCriarBanco.h"

#include "app/dados/BancosDoPrograma.h"
#include "app/dados/EsquemaBanco.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/EscritorDDL.h"
#include "platform/rtl/Excecoes.h"

namespace {

// A text of the program's own settings as an SQL literal (the routine's body takes no bound values).
std::string Literal(const std::string& Texto) {
    // Quotes and backslashes are doubled because the server reads a backslash in a literal as an
    // escape: d'agua becomes 'd''agua'.
    std::string r = "'";
    for (const char c : Texto) {
        if (c == '\'' || c == '\\') r += c;
        r += c;
    }
    return r + "'";
}

std::string Rotina(const std::string& Controle) {
    return Identificador(Controle) + "." + Identificador(RotinaCriarBanco);
}

// The reasons, in the order asked, each a condition on the name asked for and its text. The parameter is "pedido",
// no column's name: inside a query it would hide that column. The texts are those the program gives for the same
// names, short enough for the server's error message (128 characters).
std::string Motivos(const TRotinaCriarBanco& R) {
    std::string reservados;
    // The second loop puts a comma before each name, so it relies on this first list holding at
    // least one.
    for (const char* nome : BancosReservados()) reservados += (reservados.empty() ? "" : ", ") + Literal(nome);
    for (const std::string& nome : {R.Empresas, R.Controle}) reservados += ", " + Literal(nome);
    // The limit is written into the routine's text, so a change to the column's size reaches the
    // server only when the routine is defined again.
    const int tamanho = TabelaEsquema("empresa").Coluna("Nome")->Tamanho;
    const std::string empresas = Identificador(R.Empresas) + ".`empresa`";
    const std::string registro = Identificador(R.Controle) + ".`bancos`";
    // One chain, so the first condition that holds gives the reason, and motivo stays null for an
    // accepted name. The 64-character test counts "_" and "%" twice: 60 characters with 5 of them
    // give 120 - 55 = 65, refused. The last test lets a name already in the register through, so a
    // repeated call can restore its grants. Backslashes pass through two readers, C++ and then the
    // SQL literal, hence the four in the pattern.
    return "IF pedido IS NULL OR pedido = '' THEN SET motivo = 'o nome está vazio';\n"
           "ELSEIF LOWER(pedido) IN (" +
           reservados +
           ") THEN SET motivo = 'é o nome de um banco de dados do próprio servidor ou do programa';\n"
           "ELSEIF pedido REGEXP '[[:cntrl:]]' THEN SET motivo = 'contém caractere de controle';\n"
           "ELSEIF pedido REGEXP '[\\\\x{10000}-\\\\x{10FFFF}]' THEN SET motivo = 'contém caracteres que o servidor "
           "não aceita em nomes (fora do plano básico do Unicode, como muitos emojis)';\n"
           "ELSEIF LOCATE('/', pedido) > 0 OR LOCATE('\\\\', pedido) > 0 THEN SET motivo = 'contém \"/\" ou "
           "\"\\\\\"';\n"
           "ELSEIF LOCATE('..', pedido) > 0 THEN SET motivo = 'contém \"..\"';\n"
           "ELSEIF LEFT(pedido, 1) = '.' THEN SET motivo = 'começa com ponto';\n"
           "ELSEIF CHAR_LENGTH(pedido) > " +
           std::to_string(tamanho) + " THEN SET motivo = 'tem mais de " + std::to_string(tamanho) +
           " caracteres';\n"
           // A grant writes "_" and "%" escaped, and the server holds that text to 64 characters.
           "ELSEIF 2 * CHAR_LENGTH(pedido) - CHAR_LENGTH(REPLACE(REPLACE(pedido, '_', ''), '%', '')) > 64 "
           "OR HEX(RIGHT(pedido, 1)) = '20' THEN SET motivo = 'um banco de dados tem até 64 caracteres, cada \"_\" "
           "ou \"%\" contando como dois, sem espaço no final';\n"
           "ELSEIF NOT EXISTS (SELECT 1 FROM " +
           empresas +
           " WHERE COALESCE(NULLIF(`Banco`, ''), `Nome`) = pedido) THEN SET motivo = 'nenhuma empresa gravada tem "
           "esse banco de dados; grave a empresa antes';\n"
           "ELSEIF NOT EXISTS (SELECT 1 FROM " +
           registro +
           " WHERE `Nome` = LOWER(pedido)) AND EXISTS (SELECT 1 FROM information_schema.SCHEMATA WHERE "
           "LOWER(SCHEMA_NAME) = LOWER(pedido)) THEN SET motivo = 'já existe no servidor um banco de dados com esse "
           "nome que não foi criado pelo programa';\n"
           "END IF;\n";
}

std::string Definicao(const TRotinaCriarBanco& R) {
    // The doubled quotes become single ones when the server reads the CONCAT literal, giving TO
    // 'account'@'host'. R.Usuario goes in without escaping, so it must have passed
    // ValidarUsuarioPrograma first.
    std::string concessoes;
    for (const char* host : HostsContaPrograma)
        concessoes += "EXECUTE IMMEDIATE CONCAT('GRANT ALL PRIVILEGES ON ', concedido, '.* TO ''" + R.Usuario +
                      "''@''" + host + "''');\n";
    // The order of the body matters. The refusal is signalled before any write, and criado is
    // worked out before CREATE DATABASE, after which it would be false every time. The register's
    // row goes in before the database is made: if the creation then fails, the call can be
    // repeated, while a database without its row would be refused by the last test of Motivos.
    return "CREATE OR REPLACE DEFINER = CURRENT_USER PROCEDURE " + Rotina(R.Controle) +
           "(IN pedido VARCHAR(255) CHARACTER SET utf8mb4, OUT criado BOOLEAN)\n"
           "MODIFIES SQL DATA SQL SECURITY DEFINER\n"
           "BEGIN\n"
           "DECLARE motivo VARCHAR(128) CHARACTER SET utf8mb4 DEFAULT NULL;\n"
           "DECLARE concedido VARCHAR(600) CHARACTER SET utf8mb4;\n" +
           Motivos(R) +
           "IF motivo IS NOT NULL THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = motivo; END IF;\n"
           "SET criado = NOT EXISTS (SELECT 1 FROM information_schema.SCHEMATA WHERE LOWER(SCHEMA_NAME) = "
           "LOWER(pedido));\n"
           "INSERT IGNORE INTO " +
           Identificador(R.Controle) +
           ".`bancos` (`Nome`) VALUES (LOWER(pedido));\n"
           "EXECUTE IMMEDIATE CONCAT('CREATE DATABASE IF NOT EXISTS `', REPLACE(pedido, '`', '``'), "
           "'` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci');\n"
           // In a grant "_" and "%" are patterns: escaped, they name this database alone.
           "SET concedido = CONCAT('`', REPLACE(REPLACE(REPLACE(pedido, '`', '``'), '_', '\\\\_'), '%', '\\\\%'), "
           "'`');\n" +
           concessoes + "END";
}

}  // namespace

void ValidarUsuarioPrograma(const std::string& Usuario) {
    // With quotes and backslashes kept out, the name can stand between quotes in a statement as it
    // is.
    if (Usuario.empty() || Usuario.size() > 80 ||
        Usuario.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") !=
            std::string::npos)
        throw EROZuException("Nome de usuário do banco de dados inválido: " + Usuario);
}

void DefinirRotinaCriarBanco(TConexaoBanco& Admin, const TRotinaCriarBanco& Rotina) {
    // Checked before Definicao runs, which writes the name straight into the routine's text.
    ValidarUsuarioPrograma(Rotina.Usuario);
    Admin.Executar(Definicao(Rotina));
    // The server holds the same user name at two hosts as two accounts, so each needs its own
    // grant. The parameter Rotina hides the function of that name, hence the "::".
    for (const char* host : HostsContaPrograma)
        Admin.Executar("GRANT EXECUTE ON PROCEDURE " + ::Rotina(Rotina.Controle) + " TO '" + Rotina.Usuario + "'@'" +
                       host + "'");
}

bool RotinaCriarBancoDisponivel(TConexaoBanco& Conexao, const std::string& Controle) {
    // The server lists in ROUTINES only the routines on which the asking account has some right,
    // so finding the row answers the question for the account of Conexao.
    return !Conexao
                .Consultar("SELECT 1 FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = ? AND ROUTINE_NAME = ?",
                           {QString::fromStdString(Controle), QString(RotinaCriarBanco)})
                .empty();
}

bool CriarBancoPelaRotina(TConexaoBanco& Conexao, const std::string& Controle, const std::string& Nome) {
    // The OUT value lands in a variable of the server session, so the query below must run on the
    // same connection. A refusal raises here, before a value left by an earlier call could be
    // read.
    Conexao.Executar("CALL " + Rotina(Controle) + "(?, @talvi_banco_criado)", {QString::fromStdString(Nome)});
    return Conexao.Consultar("SELECT @talvi_banco_criado")[0][0].toBool();
}
