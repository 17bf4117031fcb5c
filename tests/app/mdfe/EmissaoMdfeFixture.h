#pragma once

#include <memory>
#include <string>
#include <vector>

#include "MontarManifestoFixture.h"

class QPushButton;
class TComServicoGravador;
class TFakeAuthority;
class TPeerSmtp;

// The ready manifest of MontarManifesto with a CT-e record current in the main window (its client's mail), the
// MDF-e schema package in the installation's Schemas/MDFe, CONFIGcte.ini mailing the insurer (email2 only) and the
// client, the DAMDFE printing through a recording print service and the clock fixed at the present second.
class EmissaoMdfe : public MontarManifesto {
protected:
    EmissaoMdfe();
    ~EmissaoMdfe() override;

    // The settings tab pointed at the fake authority (the A1 test certificate, MG, homologation), and at the SMTP
    // peer.
    void ConfigurarAutoridade(const TFakeAuthority& Autoridade);
    void Configurar(const TFakeAuthority& Autoridade, const TPeerSmtp& Smtp);

    // The test certificates are made for today: the clock stays fixed, at the present second.
    void RelogioNoPresente();

    // Clicks and waits for the runner.
    void Clicar(QPushButton* Botao);
    void EsperarExecutor();
    std::string PastaMdfe();
    std::vector<std::string> Manifesto1();

    std::unique_ptr<TComServicoGravador> impressao_;
};
