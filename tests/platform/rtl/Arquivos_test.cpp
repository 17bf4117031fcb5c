#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Pastas.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>

#include "TestPaths.h"
#include "platform/rtl/Excecoes.h"

TEST(Arquivos, FolderAndFileNames) {
    EXPECT_EQ(CaminhoComBarra(" /tmp/x "), "/tmp/x/");
    EXPECT_EQ(CaminhoComBarra("/tmp/x/"), "/tmp/x/");
    EXPECT_EQ(CaminhoComBarra("c:\\TALVI\\"), "c:\\TALVI\\");
    EXPECT_EQ(CaminhoComBarra("  "), "");

    struct Separar {
        const char* completo;
        const char *pasta, *nome, *extensao;
    } separacoes[] = {
        {"/a/b/nota.xml", "/a/b/", "nota", ".xml"},
        {"nota.xml.xml", "", "nota.xml", ".xml"},
        {"/a/semext", "/a/", "semext", ""},
        {"/a/.oculto", "/a/", ".oculto", ""},
        {"", "", "", ""},
    };
    for (const auto& s : separacoes) {
        std::string p, n, e;
        SepararNomeArquivo(s.completo, p, n, e);
        EXPECT_EQ(p, s.pasta) << s.completo;
        EXPECT_EQ(n, s.nome) << s.completo;
        EXPECT_EQ(e, s.extensao) << s.completo;
    }

    struct Montar {
        const char *pasta, *padrao, *desejado, *extensao, *esperado;
    } montagens[] = {
        {"/pdf", "3523-cte", "", ".pdf", "/pdf/3523-cte.pdf"},
        {"/pdf/", "3523-cte", " dacte ", ".pdf", "/pdf/dacte.pdf"},
        {"/pdf", "3523-cte", "/outra/dacte.PDF", ".pdf", "/outra/dacte.PDF"},
        {"/pdf", "x", "dacte", "pdf", "/pdf/dactepdf"},
    };
    for (const auto& m : montagens) {
        EXPECT_EQ(MontarNomeArquivo(m.pasta, m.padrao, m.desejado, m.extensao), m.esperado) << m.desejado;
        EXPECT_EQ(NomeArquivoPDF(m.pasta, m.padrao, m.desejado, m.extensao), m.esperado) << m.desejado;
    }

    EXPECT_EQ(NomeArquivoSeguro("../../etc/passwd"), "_._.._etc_passwd");
    EXPECT_EQ(NomeArquivoSeguro("CTe3523-procCTe.xml"), "CTe3523-procCTe.xml");
    EXPECT_EQ(NomeArquivoSeguro("Ação"), "A____o");
    EXPECT_EQ(NomeArquivoSeguro(""), "_");
}

TEST(Arquivos, PastaDoProgramaFollowsSettings) {
    const char* antes = std::getenv("TALVI_PROGRAM_DIR");
    std::string salvo = antes ? antes : "";
    setenv("TALVI_PROGRAM_DIR", "/opt/talvi", 1);
    EXPECT_EQ(PastaDoPrograma(), "/opt/talvi/");
    if (antes)
        setenv("TALVI_PROGRAM_DIR", salvo.c_str(), 1);
    else
        unsetenv("TALVI_PROGRAM_DIR");
}

TEST(Arquivos, GravarArquivoTexto) {
    const std::string pasta = PastaTemporariaTeste();
    const std::string arquivo = pasta + "/sub/pasta/log.txt";
    GravarArquivoTexto(arquivo, "Ação", false, true, true);
    EXPECT_EQ(LerArquivoBytes(arquivo), "Ação\r\n");
    GravarArquivoTexto(arquivo, "2", true, false);
    EXPECT_EQ(LerArquivoBytes(arquivo), "Ação\r\n2");
    GravarArquivoTexto(arquivo, "", false, false);  // an existing file and no data: untouched
    EXPECT_EQ(LerArquivoBytes(arquivo), "Ação\r\n2");
    GravarArquivoTexto(arquivo, "novo", false, false);
    EXPECT_EQ(LerArquivoBytes(arquivo), "novo");
    GravarArquivoTexto("", "x");
    // Nothing but the file is left in its folder (the temporary name is gone).
    int arquivos = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(pasta + "/sub/pasta")) ++arquivos;
    EXPECT_EQ(arquivos, 1);

    EXPECT_THROW(GravarArquivoTexto(pasta + "/falta/x.txt", "x", false, false, false), EInOutError);
    EXPECT_THROW(LerArquivoBytes(pasta + "/falta.txt"), EInOutError);
    try {
        LerArquivoBytes(pasta + "/sub");
        FAIL() << "read a folder";
    } catch (const EInOutError& e) {
        EXPECT_NE(std::string(e.what()).find("Não foi possível ler o arquivo"), std::string::npos) << e.what();
    }
}

TEST(Arquivos, ArquivoExisteOnlyForARegularFileByThatName) {
    const std::string pasta = PastaTemporariaTeste();
    const std::string arquivo = pasta + "/Ação.xml";
    GravarArquivoAtomico(arquivo, "<a/>");
    struct {
        const char* Nome;
        std::string Caminho;
        bool Existe;
    } Casos[] = {
        {"the file", arquivo, true},
        {"no such file", pasta + "/nao-existe.xml", false},
        {"a folder", pasta, false},
        {"empty", "", false},
        // The system would check the name up to the NUL: the file itself.
        {"a NUL inside", arquivo + std::string(1, '\0') + "outro", false},
        {"longer than a path", pasta + "/" + std::string(5000, 'a'), false},
    };
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.Nome);
        EXPECT_EQ(ArquivoExiste(c.Caminho), c.Existe);
    }
}

TEST(Pastas, InstallationFolderComesFromTheEnvironment) {
    setenv("TALVI_DIR", "/opt/talvi/", 1);
    unsetenv("TALVI_PROGRAM_DIR");
    EXPECT_EQ(PastaInstalacao(), "/opt/talvi");
    EXPECT_EQ(PastaPrograma(), "/opt/talvi");
    setenv("TALVI_PROGRAM_DIR", "/usr/lib/talvi", 1);
    EXPECT_EQ(PastaPrograma(), "/usr/lib/talvi");
    unsetenv("TALVI_DIR");
    unsetenv("TALVI_PROGRAM_DIR");
    setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/root", 1);
    EXPECT_EQ(PastaInstalacao(), std::string(std::getenv("HOME")) + "/TALVI");
}

namespace {
unsigned Modo(const std::string& Arquivo) {
    struct stat info {};
    return ::stat(Arquivo.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}
}  // namespace

// A secret is owner-only from its first write on, even over a file others could read; anything else keeps what
// the file it replaces allowed.
TEST(Arquivos, GravarArquivoAtomicoModes) {
    struct Caso {
        const char* nome;
        unsigned antes;  // 0: no file yet
        TAcessoArquivo acesso;
        unsigned depois;
    } casos[] = {
        {"new plain file", 0, TAcessoArquivo::Comum, 0644},
        {"replaced plain file", 0640, TAcessoArquivo::Comum, 0640},
        {"new secret", 0, TAcessoArquivo::SomenteDono, 0600},
        {"secret over a readable file", 0644, TAcessoArquivo::SomenteDono, 0600},
    };
    const std::string pasta = PastaTemporariaTeste();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string arquivo = pasta + "/" + c.nome + ".txt";
        if (c.antes) {
            GravarArquivoAtomico(arquivo, "antes");
            ASSERT_EQ(::chmod(arquivo.c_str(), c.antes), 0);
        }
        GravarArquivoAtomico(arquivo, "Ação", true, c.acesso);
        EXPECT_EQ(Modo(arquivo), c.depois);
        EXPECT_EQ(LerArquivoBytes(arquivo), "Ação");
    }
}

// The copy replaces the target whole, keeps the source's time and makes the target's folder; a target it cannot
// replace (a folder stands there) raises naming it and leaves no temporary file.
TEST(Arquivos, CopiarArquivoKeepsTimeAndReplacesWhole) {
    namespace fs = std::filesystem;
    const std::string pasta = PastaTemporariaTeste();
    const std::string origem = pasta + "/Ação.xml";
    GravarArquivoAtomico(origem, "<novo/>");
    const auto hora = fs::file_time_type::clock::now() - std::chrono::hours(48);
    fs::last_write_time(origem, hora);
    const std::string destino = pasta + "/copias/2023/Ação.xml";
    CopiarArquivo(origem, destino);
    GravarArquivoAtomico(destino, "<antigo, mais longo/>");
    CopiarArquivo(origem, destino);
    EXPECT_EQ(LerArquivoBytes(destino), "<novo/>");
    EXPECT_EQ(fs::last_write_time(destino), hora);

    const std::string pastaNoCaminho = pasta + "/copias/pasta.xml";
    fs::create_directories(pastaNoCaminho);
    try {
        CopiarArquivo(origem, pastaNoCaminho);
        ADD_FAILURE() << "a folder in the way was replaced";
    } catch (const EInOutError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Não foi possível copiar para \"" + pastaNoCaminho + "\": há uma pasta com esse nome");
    }
    EXPECT_TRUE(fs::is_directory(pastaNoCaminho));
    EXPECT_THROW(CopiarArquivo(pasta + "/nao-existe.xml", pasta + "/copias/x.xml"), EInOutError);
    for (const auto& e : fs::recursive_directory_iterator(pasta))
        EXPECT_EQ(e.path().string().find(".talvi-copia"), std::string::npos) << e.path();
}

// A log entry is one line whatever its text holds, the log is owner-only (an older readable one too), and past its
// cap it keeps only the newest whole lines, rewritten through a temporary file.
TEST(Arquivos, AcrescentarAoRegistroOneLineOwnerOnlyAndCapped) {
    namespace fs = std::filesystem;
    const std::string pasta = PastaTemporariaTeste();
    const std::string registro = pasta + "/logs/falhas.log";
    constexpr size_t Maximo = 400;

    GravarArquivoTexto(registro, "antiga\r\n");
    ASSERT_EQ(::chmod(registro.c_str(), 0644), 0);
    const struct {
        const char* Entrada;
        const char* Linha;
    } Casos[] = {
        {"Ação", "Ação"},
        {"falhou\r\n01/10/2030 14:05:09 TFRMteste: forjada", "falhou\\r\\n01/10/2030 14:05:09 TFRMteste: forjada"},
        {"só\nLF, tab\te \x01\x1b\x7f", "só\\nLF, tab\te \\x01\\x1B\\x7F"},
    };
    std::string esperado = "antiga\r\n";
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.Entrada);
        AcrescentarAoRegistro(registro, c.Entrada, Maximo);
        esperado += std::string(c.Linha) + "\r\n";
        EXPECT_EQ(LerArquivoBytes(registro), esperado);
        EXPECT_EQ(Modo(registro), 0600u);
    }

    // An entry past a quarter of the cap is cut whole characters short of it.
    AcrescentarAoRegistro(registro, std::string(99, 'x') + "ção", Maximo);
    esperado += std::string(99, 'x') + "...\r\n";
    EXPECT_EQ(LerArquivoBytes(registro), esperado);

    // Entries of 20 bytes a line: past 400 bytes the log keeps the newest lines within 300, whole.
    for (int i = 1; i <= 100; ++i) {
        char entrada[19];
        std::snprintf(entrada, sizeof entrada, "entrada numero %03d", i);
        AcrescentarAoRegistro(registro, entrada, Maximo);
        EXPECT_LE(fs::file_size(registro), Maximo);
    }
    const std::string restante = LerArquivoBytes(registro);
    EXPECT_EQ(restante.substr(restante.size() - 20), "entrada numero 100\r\n");
    EXPECT_EQ(restante.size() % 20, 0u) << restante;
    EXPECT_EQ(restante.substr(0, 8), "entrada ");
    EXPECT_EQ(Modo(registro), 0600u);
    for (const auto& e : fs::directory_iterator(pasta + "/logs")) EXPECT_EQ(e.path().filename(), "falhas.log");
}

// Only a regular file within the limit is read, and never waited on: a pipe with no writer, a link to a device that
// never ends, a device and a folder are told apart at once. The limit holds whatever size the system gives: a file
// of the system whose size says 0 is cut one byte past it. A file that cannot be opened is a file error naming it.
TEST(Arquivos, LerArquivoLimitadoReadsOnlyARegularFileWithinTheLimit) {
    const std::string pasta = PastaTemporariaTeste();
    const std::string fifo = pasta + "/fifo.xml", zero = pasta + "/zero.xml", limite = pasta + "/limite.xml",
                      alem = pasta + "/alem.xml";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", zero);
    GravarArquivoAtomico(limite, std::string(100, 'a'));
    GravarArquivoAtomico(alem, std::string(101, 'a'));
    const struct {
        std::string arquivo;
        TLeituraLimitada leitura;
        size_t bytes;
    } casos[] = {
        {fifo, TLeituraLimitada::NaoEhArquivoComum, 0},
        {zero, TLeituraLimitada::NaoEhArquivoComum, 0},
        {"/dev/null", TLeituraLimitada::NaoEhArquivoComum, 0},
        {pasta, TLeituraLimitada::NaoEhArquivoComum, 0},
        {limite, TLeituraLimitada::Lido, 100},
        {alem, TLeituraLimitada::GrandeDemais, 0},
        {"/proc/self/status", TLeituraLimitada::GrandeDemais, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.arquivo);
        const TArquivoLimitado lido = LerArquivoLimitado(c.arquivo, 100);
        EXPECT_EQ(lido.Leitura, c.leitura);
        EXPECT_EQ(lido.Bytes.size(), c.bytes);
        if (c.leitura == TLeituraLimitada::GrandeDemais) EXPECT_GT(lido.Tamanho, 100u);
    }
    const TArquivoLimitado status = LerArquivoLimitado("/proc/self/status", 1 << 20);
    ASSERT_EQ(status.Leitura, TLeituraLimitada::Lido);
    EXPECT_TRUE(status.Bytes.starts_with("Name:")) << status.Bytes.substr(0, 40);

    const std::string ausente = pasta + "/ausente.xml";
    try {
        LerArquivoLimitado(ausente, 100);
        ADD_FAILURE() << "sem exceção";
    } catch (const EInOutError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Não foi possível abrir o arquivo \"" + ausente + "\": No such file or directory");
    }
}
