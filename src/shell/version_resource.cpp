// The program's version information, found by VersionInfo::read in the executable file.
extern "C" {
__attribute__((used, section(".vx3_version"))) const char vx3VersionResource[] = "VX3VERSIONINFO\0"
                                                                                 "FileVersion=1.0.0.39\0"
                                                                                 "ProductVersion=1.0.0.0\0"
                                                                                 "CompanyName=Vorantic\0"
                                                                                 "ProductName=VX3\0";
}
