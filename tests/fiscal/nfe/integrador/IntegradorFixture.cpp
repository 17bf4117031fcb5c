/*
 * Runs the client on a simulated clock: the constructor installs Agora as the clock and each wait
 * moves it forward, so a long timeout takes little real time. A test joins the two types by
 * calling Ver from AoAguardar, which lets the integrator look into Input/ once per wait, after the
 * clock has moved, and leave its reply in Output/.
 */
#include "IntegradorFixture.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <regex>
#include <thread>

#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace fs = std::filesystem;

namespace integrador_teste {

ClienteTeste::ClienteTeste(const std::string& PastaIntegrador, int SonoMaximoMs) {
    DefinirRelogio([this] { return Agora; });
    Integrador.ComandoIntegrador().DefinirPastaIntegrador(PastaIntegrador);
    Integrador.OnGravarLog = [this](const std::string& Linha, bool& Tratado) {
        Log.push_back(Linha);
        Tratado = true;
    };
    Integrador.OnAguardar = [this, SonoMaximoMs](int Milissegundos) {
        // A day is the unit here and has 86400000 milliseconds: a wait of 5000 adds five seconds.
        Agora += Milissegundos / 86400000.0;
        if (AoAguardar) AoAguardar(Agora);
        const int sono = std::min(Milissegundos, SonoMaximoMs);
        if (sono > 0) std::this_thread::sleep_for(std::chrono::milliseconds(sono));
    };
}

// The installed clock reads this object's Agora, so it must be taken out before the object dies.
ClienteTeste::~ClienteTeste() { DefinirRelogio({}); }

double ClienteTeste::SegundosPassados() const { return (Agora - Inicio) * 86400.0; }

bool ClienteTeste::NoLog(const std::string& Parte) const {
    return std::any_of(Log.begin(), Log.end(),
                       [&](const std::string& l) { return l.find(Parte) != std::string::npos; });
}

IntegradorEmProcesso::IntegradorEmProcesso(const std::string& PastaIntegrador, double TomarEm, std::string Resposta)
    : entrada_(PastaIntegrador + "Input/"),
      saida_(PastaIntegrador + "Output/"),
      tomarEm_(TomarEm),
      resposta_(std::move(Resposta)) {
    fs::create_directories(entrada_);
    fs::create_directories(saida_);
}

void IntegradorEmProcesso::Ver(TDateTime Agora) {
    if (!Tomado.empty()) return;
    for (const auto& entrada : fs::directory_iterator(entrada_)) {
        const std::string nome = entrada.path().filename().string();
        if (entrada.path().extension() != ".xml" || nome.front() == '.') continue;
        // Noted before the time check, so names that are replaced before second TomarEm are
        // recorded too.
        Vistos.insert(nome);
        if ((Agora - Inicio) * 86400.0 < tomarEm_) continue;
        const std::string pedido = LerArquivoBytes(entrada.path().string());
        fs::remove(entrada.path());
        Tomado = nome;
        std::smatch sessao;
        // The session is the first all-digit Valor of the request; without one, the request is
        // consumed and gets no reply.
        if (resposta_.empty() || !std::regex_search(pedido, sessao, std::regex("<Valor>(\\d+)</Valor>"))) return;
        GravarArquivoAtomico(saida_ + "resposta.xml", StringReplace(resposta_, "{id}", sessao[1].str()));
        return;
    }
}

std::string RespostaIntegrador(const std::string& Conteudo, const std::string& Codigo) {
    return "<Integrador><Identificador><Valor>{id}</Valor></Identificador><IntegradorResposta><Codigo>" + Codigo +
           "</Codigo><Valor>ok</Valor></IntegradorResposta>" + Conteudo + "</Integrador>";
}

}  // namespace integrador_teste
