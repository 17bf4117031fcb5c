/*
 * Decides whether a name may serve as a company's database, first by its text alone and then by
 * what the server holds. MotivoNomeBancoRecusado gives the reason as a fragment, empty meaning
 * accepted, and MensagemNomeBancoRecusado and TRegistroBancos::Liberar build full sentences around
 * it. The register keeps names in lower case and holds only a reference to the administrator's
 * connection, which must outlive it.
 */
#include "app/dados/BancosDoPrograma.h"

#include <algorithm>

#include "app/dados/EsquemaBanco.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/EscritorDDL.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/TextUtil.h"

namespace {

constexpr size_t MaiorNomeBanco = 64;

// A grant names its database with "_", "%" and "\" escaped (they are patterns there), and the server holds that
// text, too, to 64 characters.
size_t TamanhoNaConcessao(const std::string& Nome) {
    // "minha_loja" counts 11: ten characters and one escape. A name of 60 characters, five of them
    // "_", counts 65 and is refused.
    size_t escapes = 0;
    for (const char c : Nome) escapes += c == '_' || c == '%' || c == '\\';
    return Utf8Length(Nome) + escapes;
}

// The server's names take the characters of Unicode's basic plane only: in UTF-8, those of up to three bytes.
bool ForaDoPlanoBasico(const std::string& Nome) {
    // Four-byte sequences start at 0xF0 and continuation bytes stay below 0xC0, so testing every
    // byte is enough. Without the cast, a signed char would never reach 0xF0.
    return std::any_of(Nome.begin(), Nome.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xF0; });
}

// The server's own databases, and the names the program keeps for itself.
constexpr const char* Reservados[] = {
    "mysql", "sys", "information_schema", "performance_schema", "test", NomeBancoEmpresas, NomeBancoControle};

// The table every company database holds: an existing database without it was never a company's.
constexpr const char* TabelaDaEmpresa = "notassai";

QVariant Q(const std::string& Texto) { return QString::fromStdString(Texto); }

}  // namespace

std::span<const char* const> BancosReservados() { return Reservados; }

bool BancoReservado(const std::string& Nome) {
    for (const char* reservado : Reservados)
        if (SameText(Nome, reservado)) return true;
    return false;
}

std::string MotivoNomeBancoRecusado(const std::string& Nome) {
    // The order of the tests counts: the empty name leaves before Nome.back() is read, and text
    // that is not UTF-8 leaves before the tests that rely on its encoding.
    if (Nome.empty()) return "o nome está vazio";
    if (BancoReservado(Nome)) return "é o nome de um banco de dados do próprio servidor ou do programa";
    if (Nome.find('\0') != std::string::npos) return "contém o caractere nulo";
    if (!Utf8Valido(Nome)) return "contém caracteres inválidos";
    if (ForaDoPlanoBasico(Nome))
        return "contém caracteres que o servidor não aceita em nomes (fora do plano básico do Unicode, como muitos "
               "emojis)";
    if (TamanhoNaConcessao(Nome) > MaiorNomeBanco || Nome.back() == ' ')
        return "um banco de dados tem até 64 caracteres, cada \"_\", \"%\" ou \"\\\" contando como dois, sem "
               "espaço no final";
    return {};
}

std::string MensagemNomeBancoRecusado(const std::string& Nome) {
    const std::string motivo = MotivoNomeBancoRecusado(Nome);
    // An empty result means the name is accepted, so callers test the message itself.
    if (motivo.empty()) return {};
    return "O nome \"" + NomeBancoMostrado(Nome) + "\" não serve para um banco de dados: " + motivo + ".";
}

std::string NomeBancoMostrado(const std::string& Nome) {
    std::string texto;
    for (const char c : Nome) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass as they are, which keeps accented letters whole.
        if (byte >= 0x20 && byte != 0x7F) {
            texto += c;
            continue;
        }
        static constexpr char Hexa[] = "0123456789ABCDEF";
        // A line feed, 0x0A, gives the digits 0 and A, hence "\x0A".
        texto += std::string("\\x") + Hexa[byte >> 4] + Hexa[byte & 0xF];
    }
    return texto;
}

TRegistroBancos::TRegistroBancos(TConexaoBanco& Admin, std::string Controle, const std::vector<std::string>& Adotar)
    : admin_(Admin), tabela_(Identificador(Controle) + ".`bancos`") {
    // Asked before the database is created; afterwards the answer would always be yes and nothing
    // would be adopted.
    const bool existia = Existe(Controle);
    admin_.Executar(CriarBanco(Controle));
    admin_.Executar("CREATE TABLE IF NOT EXISTS " + tabela_ +
                    " (`Nome` VARCHAR(64) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL PRIMARY KEY)"
                    " ENGINE=InnoDB");
    if (existia) return;
    for (const std::string& nome : Adotar) {
        // A company row that names, say, "mysql" must not bring that database into the register.
        if (!MotivoNomeBancoRecusado(nome).empty()) continue;
        const auto tabelas = admin_.Consultar(
            "SELECT 1 FROM information_schema.TABLES WHERE LOWER(TABLE_SCHEMA) = LOWER(?) AND TABLE_NAME = ?",
            {Q(nome), Q(TabelaDaEmpresa)});
        if (!tabelas.empty()) Registrar(nome);
    }
}

bool TRegistroBancos::Registrado(const std::string& Nome) {
    // The column's binary collation tells case apart, so the name is lowered as Registrar stored
    // it: "Loja" and "LOJA" both look for "loja".
    return !admin_.Consultar("SELECT 1 FROM " + tabela_ + " WHERE `Nome` = LOWER(?)", {Q(Nome)}).empty();
}

bool TRegistroBancos::Existe(const std::string& Nome) {
    return !admin_.Consultar("SELECT 1 FROM information_schema.SCHEMATA WHERE LOWER(SCHEMA_NAME) = LOWER(?)", {Q(Nome)})
                .empty();
}

void TRegistroBancos::Registrar(const std::string& Nome) {
    // IGNORE lets a name already registered pass without a duplicate key error.
    admin_.Executar("INSERT IGNORE INTO " + tabela_ + " (`Nome`) VALUES (LOWER(?))", {Q(Nome)});
}

bool TRegistroBancos::Liberar(const std::string& Nome, std::string& Recusa) {
    Recusa = MotivoNomeBancoRecusado(Nome);
    // A registered name is accepted whether or not its database exists yet. Registering creates no
    // database; that is left to the caller.
    if (Recusa.empty() && !Registrado(Nome)) {
        if (Existe(Nome))
            Recusa = "já existe no servidor um banco de dados com esse nome que não foi criado pelo programa";
        else
            Registrar(Nome);
    }
    if (Recusa.empty()) return true;
    // Recusa held the bare reason until here and becomes the whole sentence; on success it is left
    // empty.
    Recusa = "O banco de dados \"" + NomeBancoMostrado(Nome) + "\" não será usado pelo programa: " + Recusa + ".";
    return false;
}
