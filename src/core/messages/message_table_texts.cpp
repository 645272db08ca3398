// Built-in English message texts, row by row; the row number is the message number.
// Generated once from the product text list; edit by hand only with care.
#include "message_table.h"

// Gives the English rows that a new MessageTable copies and that logText uses for the English form
// of a log line. A message is found by its position alone, so a row must not be inserted, removed
// or moved: a new row before 336 would make number 336 show the text that was at 335. New rows go
// at the end, and BuiltinCount in the header has to follow: the last row is 692, which makes 693
// rows counted from 0.
const QStringList& MessageTable::builtinTexts() {
    // Rows with equal texts, such as 108 and 248, are separate messages, and a translated table
    // can word them differently. Rows that hold just their number or a marker keep their places
    // for the numbering. The %s and %d places take arguments by order, so rewording must keep that
    // order: row 352, "From %d to %d", expects the lower limit first. fill() knows no plurals,
    // hence pairs such as 579 for one warning and 580 for several. Neighbouring literals inside
    // one QStringLiteral are joined into a single row, as in 344.
    static const QStringList texts = {
        QStringLiteral("untitled"),                                                          // 0
        QStringLiteral("Error"),                                                             // 1
        QStringLiteral("Login or Password Incorrect"),                                       // 2
        QStringLiteral("Passwords do not match!!"),                                          // 3
        QStringLiteral("Configuration Report"),                                              // 4
        QStringLiteral("Page(s) Printed"),                                                   // 5
        QStringLiteral("Formatting Print line"),                                             // 6
        QStringLiteral("Enabled"),                                                           // 7
        QStringLiteral("Disabled"),                                                          // 8
        QStringLiteral("9"),                                                                 // 9
        QStringLiteral("Build"),                                                             // 10
        QStringLiteral("No Version Information"),                                            // 11
        QStringLiteral("Invalid Filename"),                                                  // 12
        QStringLiteral("13"),                                                                // 13
        QStringLiteral("Offline"),                                                           // 14
        QStringLiteral("Start"),                                                             // 15
        QStringLiteral("Stop"),                                                              // 16
        QStringLiteral("Dial"),                                                              // 17
        QStringLiteral("Hangup"),                                                            // 18
        QStringLiteral("Online"),                                                            // 19
        QStringLiteral("Connecting..."),                                                     // 20
        QStringLiteral("Please Enter a Phone Number"),                                       // 21
        QStringLiteral("Panel Version not supported!!"),                                     // 22
        QStringLiteral("Not in Monitor Mode"),                                               // 23
        QStringLiteral("Off-Line"),                                                          // 24
        QStringLiteral("Disconnected"),                                                      // 25
        QStringLiteral("Connected"),                                                         // 26
        QStringLiteral("Are you sure you want to overwrite the current values?"),            // 27
        QStringLiteral("Query"),                                                             // 28
        QStringLiteral("Login"),                                                             // 29
        QStringLiteral("New Login Accepted"),                                                // 30
        QStringLiteral("Maximum Login Names Exceeded!!"),                                    // 31
        QStringLiteral("Added User"),                                                        // 32
        QStringLiteral("Deleted User"),                                                      // 33
        QStringLiteral("Login Defaults Loaded!!"),                                           // 34
        QStringLiteral("Warning!!"),                                                         // 35
        QStringLiteral("%s with File %s"),                                                   // 36
        QStringLiteral("Do you want to SAVE the existing data first?"),                      // 37
        QStringLiteral("Saved"),                                                             // 38
        QStringLiteral("Could not locate the file"),                                         // 39
        QStringLiteral("File Not Found!!"),                                                  // 40
        QStringLiteral("Loaded"),                                                            // 41
        QStringLiteral("The Data File is NOT Compatible With this Version of the Program!"), // 42
        QStringLiteral("Incorrect Data Version"),                                            // 43
        QStringLiteral("Data Initialised"),                                                  // 44
        QStringLiteral("You have logged on successfully."),                                  // 45
        QStringLiteral("Configuration Files"),                                               // 46
        QStringLiteral("Event Files"),                                                       // 47
        QStringLiteral("Panel Events"),                                                      // 48
        QStringLiteral("Events"),                                                            // 49
        QStringLiteral("Language Loaded"),                                                   // 50
        QStringLiteral("Port Defaults Loaded"),                                              // 51
        QStringLiteral("Modem Defaults Loaded"),                                             // 52
        QStringLiteral("Dialer Defaults Loaded"),                                            // 53
        QStringLiteral("Initializing - Please Wait"),                                        // 54
        QStringLiteral("Loading..."),                                                        // 55
        QStringLiteral("Battery Voltage"),                                                   // 56
        QStringLiteral("Modem Information"),                                                 // 57
        QStringLiteral("Translation Active - Click Done Again"),                             // 58
        QStringLiteral("Waiting for Call"),                                                  // 59
        QStringLiteral("Initialised"),                                                       // 60
        QStringLiteral("Modem Initialise Error"),                                            // 61
        QStringLiteral("Seconds Remaining"),                                                 // 62
        QStringLiteral("Dis"),                                                               // 63
        QStringLiteral("Arm"),                                                               // 64
        QStringLiteral("Stay"),                                                              // 65
        QStringLiteral("Enter Value"),                                                       // 66
        QStringLiteral("67 - (was) Print Selection"),                                        // 67
        QStringLiteral("Loading Captions"),                                                  // 68
        QStringLiteral("Decompressing Files"),                                               // 69
        QStringLiteral("Loading Languages"),                                                 // 70
        QStringLiteral("New System File Created"),                                           // 71
        QStringLiteral("Restart the Program"),                                               // 72
        QStringLiteral("Creating New INI Files..."),                                         // 73
        QStringLiteral("Loading Configuration Files.."),                                     // 74
        QStringLiteral("Opening Communiations Port.."),                                      // 75
        QStringLiteral("Setting Dialler Options.."),                                         // 76
        QStringLiteral("Configuring Modem.."),                                               // 77
        QStringLiteral("Initializing Modem.."),                                              // 78
        QStringLiteral("Modem Command Timeout"),                                             // 79
        QStringLiteral("Error(s)"),                                                          // 80
        QStringLiteral("LCD Data Loaded"),                                                   // 81
        QStringLiteral("Active"),                                                            // 82
        QStringLiteral("Inactive"),                                                          // 83
        QStringLiteral("LCD Data Sent"),                                                     // 84
        QStringLiteral("Connect Speed"),                                                     // 85
        QStringLiteral("Page"),                                                              // 86
        QStringLiteral("Are you sure you want to overwrite the current LCD values?"),        // 87
        QStringLiteral("Value out of Range!!"),                                              // 88
        QStringLiteral("Excessive Errors - Aborting"),                                       // 89
        QStringLiteral("The CF File is NOT Compatible With this Version of the Program!"),   // 90
        QStringLiteral("User %d may not be a Radio User"),                                   // 91
        QStringLiteral("Stopping..."),                                                       // 92
        QStringLiteral("Disable Translation first"),                                         // 93
        QStringLiteral("User Code size must be between 4 and 6 digits"),                     // 94
        QStringLiteral("Installer Code size must be between 4 and 6 digits"),                // 95
        QStringLiteral("User Code size must be less than or equal to 6 digits"),             // 96
        QStringLiteral("Modem Parameters Modified"),                                         // 97
        QStringLiteral("Logged In"),                                                         // 98
        QStringLiteral("Program Exit"),                                                      // 99
        QStringLiteral("Translation Updated"),                                               // 100
        QStringLiteral("Comms Started"),                                                     // 101
        QStringLiteral("Comms Ended"),                                                       // 102
        QStringLiteral("Dialled"),                                                           // 103
        QStringLiteral("104"),                                                               // 104
        QStringLiteral("Are you sure you want to delete the Log?"),                          // 105
        QStringLiteral("Panel EEPROM Modified"),                                             // 106
        QStringLiteral("LCD Data Modified"),                                                 // 107
        QStringLiteral("Zone %d Bypassed by PC"),                                            // 108
        QStringLiteral("Zone %d Bypass Restored by PC"),                                     // 109
        QStringLiteral("Panel EEPROM Retrieved"),                                            // 110
        QStringLiteral("Configuration File (%s) Loaded"),                                    // 111
        QStringLiteral("Configuration File (%s) Saved"),                                     // 112
        QStringLiteral("Configuration File (%s) Imported"),                                  // 113
        QStringLiteral("Configuration File (%s) Exported"),                                  // 114
        QStringLiteral("Configuration File (%s) Deleted"),                                   // 115
        QStringLiteral("Events Retrieved by PC"),                                            // 116
        QStringLiteral("Event File (%s) Loaded"),                                            // 117
        QStringLiteral("Event File (%s) Saved"),                                             // 118
        QStringLiteral("Security Code changed at PC"),                                       // 119
        QStringLiteral("Wait For Call Enabled"),                                             // 120
        QStringLiteral("Logged Out"),                                                        // 121
        QStringLiteral("Active TimeZones"),                                                  // 122
        QStringLiteral("Modem via COM"),                                                     // 123
        QStringLiteral("Direct via COM"),                                                    // 124
        QStringLiteral("Panel Version"),                                                     // 125
        QStringLiteral("Data"),                                                              // 126
        QStringLiteral("Installer"),                                                         // 127
        QStringLiteral("User"),                                                              // 128
        QStringLiteral("System Log Approaching Limit - Export or Print and Clear Log"),      // 129
        QStringLiteral("System Log Full - Export or Print and Clear Log"),                   // 130
        QStringLiteral("CallBack Requested"),                                                // 131
        QStringLiteral("Wait For Call Disabled"),                                            // 132
        QStringLiteral("Wait For Call Enabled"),                                             // 133
        QStringLiteral("134"),                                                               // 134
        QStringLiteral("Event File (%s) Imported"),                                          // 135
        QStringLiteral("Event File (%s) Exported"),                                          // 136
        QStringLiteral("Event File (%s) Deleted"),                                           // 137
        QStringLiteral("Waiting for Modem to Hangup..."),                                    // 138
        QStringLiteral("System Logfile Cleared by"),                                         // 139
        QStringLiteral("Defaulted"),                                                         // 140
        QStringLiteral("Yes"),                                                               // 141
        QStringLiteral("No"),                                                                // 142
        QStringLiteral("Cancel"),                                                            // 143
        QStringLiteral("OK"),                                                                // 144
        QStringLiteral("Abort"),                                                             // 145
        QStringLiteral("Retry"),                                                             // 146
        QStringLiteral("Ignore"),                                                            // 147
        QStringLiteral("Modem Not Responding"),                                              // 148
        QStringLiteral("Initialise the Modem"),                                              // 149
        QStringLiteral("Fax Defeat Enabled"),                                                // 150
        QStringLiteral("Fax Defeat Disabled"),                                               // 151
        QStringLiteral("Connect Failed"),                                                    // 152
        QStringLiteral("Line Speed"),                                                        // 153
        QStringLiteral("Modem is Connected"),                                                // 154
        QStringLiteral("155"),                                                               // 155
        QStringLiteral("Defeating Fax.."),                                                   // 156
        QStringLiteral("Block"),                                                             // 157
        QStringLiteral("RB64R Selected"),                                                    // 158
        QStringLiteral("RB64 Selected"),                                                     // 159
        QStringLiteral("Printing..."),                                                       // 160
        QStringLiteral("Are you SURE you want to Clear the System Log?"),                    // 161
        QStringLiteral("Panel EEPROM Modified"),                                             // 162
        QStringLiteral("Invalid Login"),                                                     // 163
        QStringLiteral("Update Denied"),                                                     // 164
        QStringLiteral("Modem Initialised"),                                                 // 165
        QStringLiteral("Seconds.."),                                                         // 166
        QStringLiteral("Vorantic"),                                                          // 167
        QStringLiteral("Access Group"),                                                      // 168
        QStringLiteral("Zone Group"),                                                        // 169
        QStringLiteral("Scenario"),                                                          // 170
        QStringLiteral("Area"),                                                              // 171
        QStringLiteral("Zone"),                                                              // 172
        QStringLiteral("Output"),                                                            // 173
        QStringLiteral("Keypad"),                                                            // 174
        QStringLiteral("Phone Number"),                                                      // 175
        QStringLiteral("New Login (%s) Created"),                                            // 176
        QStringLiteral("Login (%s) Modified"),                                               // 177
        QStringLiteral("Login (%s) Deleted"),                                                // 178
        QStringLiteral("Are you SURE you want to Clear the Events?"),                        // 179
        QStringLiteral("Keypad Activity"),                                                   // 180
        QStringLiteral("Real Time Monitoring"),                                              // 181
        QStringLiteral("Updating Existing Login!!"),                                         // 182
        QStringLiteral("183"),                                                               // 183
        QStringLiteral("Update Not permitted"),                                              // 184
        QStringLiteral("System Log"),                                                        // 185
        QStringLiteral("System Log (%s) Exported"),                                          // 186
        QStringLiteral("187"),                                                               // 187
        QStringLiteral("New Defaults Saved"),                                                // 188
        QStringLiteral("Default"),                                                           // 189
        QStringLiteral("Are you SURE you want to Delete"),                                   // 190
        QStringLiteral("Invalid Radio User (%d) - Changed to a Keypad User"),                // 191
        QStringLiteral("OK"),                                                                // 192
        QStringLiteral("Yes"),                                                               // 193
        QStringLiteral("No"),                                                                // 194
        QStringLiteral("Cancel"),                                                            // 195
        QStringLiteral("Retry"),                                                             // 196
        QStringLiteral("Abort"),                                                             // 197
        QStringLiteral("Ignore"),                                                            // 198
        QStringLiteral("199 <<----------------- Marker"),                                    // 199
        QStringLiteral("Callback Requested"),                                                // 200
        QStringLiteral("Disable Translation"),                                               // 201
        QStringLiteral("Done"),                                                              // 202
        QStringLiteral("Wait For Call Requested"),                                           // 203
        QStringLiteral("Wait For Call Disabled"),                                            // 204
        QStringLiteral("Connect Failed"),                                                    // 205
        QStringLiteral("Config"),                                                            // 206
        QStringLiteral("Password Protected"),                                                // 207
        QStringLiteral("Defeating Fax..."),                                                  // 208
        QStringLiteral("209"),                                                               // 209
        QStringLiteral("Defaults Loaded"),                                                   // 210
        QStringLiteral("CF File Not Found!"),                                                // 211
        QStringLiteral("System Log Cleared by"),                                             // 212
        QStringLiteral("Translation is enabled - Wait for Windows to process INI files"),    // 213
        QStringLiteral("Password Maintenance"),                                              // 214
        QStringLiteral("On"),                                                                // 215
        QStringLiteral("Off"),                                                               // 216
        QStringLiteral("Disconnecting..."),                                                  // 217
        QStringLiteral("218"),                                                               // 218
        QStringLiteral("219 <---- Next 15 strings are set in concrete --------"),            // 219
        QStringLiteral("None Assigned"),                                                     // 220
        QStringLiteral("Burglary"),                                                          // 221
        QStringLiteral("Un-typed Alarm"),                                                    // 222
        QStringLiteral("Hold-up"),                                                           // 223
        QStringLiteral("Fire"),                                                              // 224
        QStringLiteral("Medical"),                                                           // 225
        QStringLiteral("Panic"),                                                             // 226
        QStringLiteral("Emergency"),                                                         // 227
        QStringLiteral("Gas"),                                                               // 228
        QStringLiteral("Sprinkler"),                                                         // 229
        QStringLiteral("Water"),                                                             // 230
        QStringLiteral("Heat"),                                                              // 231
        QStringLiteral("Freeze"),                                                            // 232
        QStringLiteral("Equipment"),                                                         // 233
        QStringLiteral("Equipment Tamper"),                                                  // 234
        QStringLiteral("235 <--- Marker -------"),                                           // 235
        QStringLiteral("Armed"),                                                             // 236
        QStringLiteral("Disarmed"),                                                          // 237
        QStringLiteral("Stay Mode"),                                                         // 238
        QStringLiteral("Exit Timing"),                                                       // 239
        QStringLiteral("RB64X 1 Voltage"),                                                   // 240
        QStringLiteral("RB64X 2 Voltage"),                                                   // 241
        QStringLiteral("Realtime - Inputs"),                                                 // 242
        QStringLiteral("Inputs"),                                                            // 243
        QStringLiteral("Bypass"),                                                            // 244
        QStringLiteral("Bypassed"),                                                          // 245
        QStringLiteral("Entry Timing"),                                                      // 246
        QStringLiteral("Alarm"),                                                             // 247
        QStringLiteral("Zone %d Bypassed by PC"),                                            // 248
        QStringLiteral("Zone %d Bypass Restored by PC"),                                     // 249
        QStringLiteral("Realtime - Tampers"),                                                // 250
        QStringLiteral("Fault"),                                                             // 251
        QStringLiteral("Tampers"),                                                           // 252
        QStringLiteral("Time Zone"),                                                         // 253
        QStringLiteral("254"),                                                               // 254
        QStringLiteral("Version Error - Is this a New File??"),                              // 255
        QStringLiteral("Invalid File Format"),                                               // 256
        QStringLiteral("Invalid File Extension - File not Saved"),                           // 257
        QStringLiteral("Vacant"),                                                            // 258
        QStringLiteral("259 <----- Marker -----"),                                           // 259
        QStringLiteral("Change Own Password"),                                               // 260
        QStringLiteral("Create New Password"),                                               // 261
        QStringLiteral("Edit Existing Password"),                                            // 262
        QStringLiteral("There must be an entry for the login name!!"),                       // 263
        QStringLiteral("Invalid Login..."),                                                  // 264
        QStringLiteral("There must be an entry for the passwords."),                         // 265
        QStringLiteral("Invalid Password..."),                                               // 266
        QStringLiteral("The two password entries must be the same."),                        // 267
        QStringLiteral("Invalid Compare..."),                                                // 268
        QStringLiteral("There is no match for the login name!!"),                            // 269
        QStringLiteral("Non Matching Login..."),                                             // 270
        QStringLiteral("Are you sure you want to DELETE this login ?"),                      // 271
        QStringLiteral("Checking..."),                                                       // 272
        QStringLiteral("Login Name Exists"),                                                 // 273
        QStringLiteral("Access Denied"),                                                     // 274
        QStringLiteral("Users"),                                                             // 275
        QStringLiteral("Outputs"),                                                           // 276
        QStringLiteral("Areas"),                                                             // 277
        QStringLiteral("Keypads"),                                                           // 278
        QStringLiteral("Keyswitches"),                                                       // 279
        QStringLiteral("Zones"),                                                             // 280
        QStringLiteral("Time Zones"),                                                        // 281
        QStringLiteral("Dialler"),                                                           // 282
        QStringLiteral("Telephone Numbers"),                                                 // 283
        QStringLiteral("Miscellaneous"),                                                     // 284
        QStringLiteral("4 Plus 2 Codes"),                                                    // 285
        QStringLiteral("GSM"),                                                               // 286
        QStringLiteral("Configured COM Port not found - USB?? Install and Restart Program"), // 287
        QStringLiteral("None"),                                                              // 288
        QStringLiteral("Sync Clock to update DLS settings"),                                 // 289
        QStringLiteral("Expanders (if any) will be updated AFTER you stop comms."),          // 290
        QStringLiteral("DLS values on Panel do not match PC"),                               // 291
        QStringLiteral("Divert Options"),                                                    // 292
        QStringLiteral("Modem Table Full (%d)"),                                             // 293
        QStringLiteral("Cannot Create Folder -"),                                            // 294
        QStringLiteral("This Operating System is no longer Supported"),                      // 295
        QStringLiteral("Bits"),                                                              // 296
        QStringLiteral("Flags"),                                                             // 297
        QStringLiteral("Clock"),                                                             // 298
        QStringLiteral("Radio Code"),                                                        // 299
        QStringLiteral("Modem not initialized."),                                            // 300
        QStringLiteral("Idle and ready."),                                                   // 301
        QStringLiteral("Starting initialize process."),                                      // 302
        QStringLiteral("Autoanswer mode..no rings received."),                               // 303
        QStringLiteral("Autoanswer mode..waiting for Nth ring."),                            // 304
        QStringLiteral("Answering call..waiting for connect."),                              // 305
        QStringLiteral("Dialing call..waiting for connect."),                                // 306
        QStringLiteral("Connect in progress..waiting for optional data."),                   // 307
        QStringLiteral("Connected"),                                                         // 308
        QStringLiteral("Starting hangup process"),                                           // 309
        QStringLiteral("Starting cancel process"),                                           // 310
        QStringLiteral("Are you SURE you want to clear the event buffer"),                   // 311
        QStringLiteral("Just Checking..."),                                                  // 312
        QStringLiteral("Pendant"),                                                           // 313
        QStringLiteral("Seconds"),                                                           // 314
        QStringLiteral("Minutes"),                                                           // 315
        QStringLiteral("Locked Out"),                                                        // 316
        QStringLiteral("Not Used"),                                                          // 317
        QStringLiteral("318"),                                                               // 318
        QStringLiteral("319"),                                                               // 319
        QStringLiteral("RB8"),                                                               // 320
        QStringLiteral("RB16"),                                                              // 321
        QStringLiteral("RB16S"),                                                             // 322
        QStringLiteral("RB64"),                                                              // 323
        QStringLiteral("RB64R"),                                                             // 324
        QStringLiteral("TOLVAN"),                                                            // 325
        QStringLiteral("Current Logged in User"),                                            // 326
        QStringLiteral("EEPROM Defaulted"),                                                  // 327
        QStringLiteral("Pendant Code"),                                                      // 328
        QStringLiteral("329"),                                                               // 329
        QStringLiteral("330"),                                                               // 330
        QStringLiteral("already exists."),                                                   // 331
        QStringLiteral("Do you want to replace it?"),                                        // 332
        QStringLiteral("Date"),                                                              // 333
        QStringLiteral(""),                                                                  // 334
        QStringLiteral(" "),                                                                 // 335
        // Rows after the original table.
        QStringLiteral("Login Failed (%s)"),                                                // 336
        QStringLiteral("Three failed logins: the program ends."),                           // 337
        QStringLiteral("System login password taken from REGFILE.INI and removed from it"), // 338
        QStringLiteral("No answer from the controller on %s"),                              // 339
        QStringLiteral("The serial device %s is gone; the link goes on when it is back."),  // 340
        QStringLiteral("Upload complete: 500 users and settings read (%d min %d s)"),       // 341
        QStringLiteral("Download complete: 500 users and settings written (%d min %d s)"),  // 342
        QStringLiteral("Upload stopped: %d of 500 users read; the image is incomplete."),   // 343
        QStringLiteral("Download stopped: %d of 500 users written; the controller holds part of the new "
                       "configuration."), // 344
        QStringLiteral("The image is incomplete: only %d of 500 users were read. Write it to the controller "
                       "anyway?"), // 345
        QStringLiteral("Late answers came from the controller; the image may not be exact. Transfer again to "
                       "be sure."),           // 346
        QStringLiteral("Link started on %s"), // 347
        QStringLiteral("The link cannot start: no serial port is open. Choose one under Setup, "
                       "Communications, Source."), // 348
        QStringLiteral("Code page %d"),            // 349
        QStringLiteral("Descriptions are kept only on this PC and in saved files; the controller does not "
                       "hold them, so an upload does not bring them back."),                 // 350
        QStringLiteral("A user code needs at least two digits; the previous code is kept."), // 351
        QStringLiteral("From %d to %d"),                                                     // 352
        QStringLiteral("%s must be from %d to %d; correct it first."),                       // 353
        QStringLiteral("\"%s\" cannot be kept in code page %d."),                            // 354
        // The users table's column headings and device types.
        QStringLiteral("Slot"),         // 355
        QStringLiteral("User Valid"),   // 356
        QStringLiteral("Door 1"),       // 357
        QStringLiteral("Door 2"),       // 358
        QStringLiteral("User Code"),    // 359
        QStringLiteral("Valid Device"), // 360
        QStringLiteral("Device Type"),  // 361
        QStringLiteral("Device Code"),  // 362
        QStringLiteral("Description"),  // 363
        QStringLiteral("Access Tag"),   // 364
        QStringLiteral("Radio Key"),    // 365
        // Backups, Compare and Verify.
        QStringLiteral(
            "The controller's current contents have not been read; they will be lost. Write anyway?"), // 366
        QStringLiteral("Compare stopped: the controller was read only to user %d."),                   // 367
        QStringLiteral("Verify stopped: the controller was read back only to user %d."),               // 368
        QStringLiteral("Download complete; reading the controller back to verify it..."),              // 369
        QStringLiteral("Backup of the controller saved: %s"),                                          // 370
        QStringLiteral("The backup of the controller could not be saved: %s"),                         // 371
        QStringLiteral("Compare"),                                                                     // 372
        QStringLiteral("Controller"),                                                                  // 373
        QStringLiteral("No differences"),                                                              // 374
        QStringLiteral("Settings"),                                                                    // 375
        QStringLiteral("Slot %d"),                                                                     // 376
        QStringLiteral("Field"),                                                                       // 377
        QStringLiteral("This image"),                                                                  // 378
        QStringLiteral("Where"),                                                                       // 379
        QStringLiteral("Differences: %d"),                                                             // 380
        QStringLiteral("Verified: controller matches"),                                                // 381
        QStringLiteral(
            "Verify failed: the controller holds other values than were written (differences: %d)"), // 382
        QStringLiteral("The controller can be read only while the link runs: press Start first."),   // 383
        QStringLiteral("Ticked"),                                                                    // 384
        QStringLiteral("Not ticked"),                                                                // 385
        QStringLiteral("Other settings, byte %d"),                                                   // 386
        QStringLiteral("Hidden record bytes"),                                                       // 387
        QStringLiteral("Save as Text..."),                                                           // 388
        QStringLiteral("Print..."),                                                                  // 389
        QStringLiteral("Close"),                                                                     // 390
        QStringLiteral("Text Files (*.txt)"),                                                        // 391
        QStringLiteral("Compare with %s: %s"),                                                       // 392
        QStringLiteral("Reading the controller to compare..."),                                      // 393
        QStringLiteral("The comparison could not be saved: %s"),                                     // 394
        QStringLiteral("A transfer is running; compare when it has ended."),                         // 395
        // Users as CSV: what the reader refuses.
        QStringLiteral("The first line must name the columns: %s"),                     // 396
        QStringLiteral("%d columns instead of %d"),                                     // 397
        QStringLiteral("slot \"%s\" is not a number from 1 to 500"),                    // 398
        QStringLiteral("slot %s is listed twice (first on line %s)"),                   // 399
        QStringLiteral("%s must be 1 or 0, not \"%s\""),                                // 400
        QStringLiteral("user code \"%s\" is not up to six digits"),                     // 401
        QStringLiteral("user code \"%s\" has one digit; a code needs at least two"),    // 402
        QStringLiteral("device type \"%s\" is not a number from 0 to 255"),             // 403
        QStringLiteral("device code \"%s\" is not ten hexadecimal digits"),             // 404
        QStringLiteral("the description has %d characters; at most %d fit"),            // 405
        QStringLiteral("the description holds \"%s\", which code page %d cannot hold"), // 406
        QStringLiteral("a quote opened here is never closed"),                          // 407
        QStringLiteral("Line %s: %s"),                                                  // 408
        // Users as CSV: the commands.
        QStringLiteral("CSV Files (*.csv)"),                                          // 409
        QStringLiteral("Users exported to %s: %s users"),                             // 410
        QStringLiteral("Users imported from %s: %s users"),                           // 411
        QStringLiteral("The file was not imported: %s errors. Nothing was changed."), // 412
        QStringLiteral("Import Users"),                                               // 413
        QStringLiteral("The users could not be exported: %s"),                        // 414
        QStringLiteral("The file could not be read: %s"),                             // 415
        QStringLiteral("Configuration report printed: %s"),                           // 416
        // The serial device in use, and the command line.
        QStringLiteral("The serial device %s is in use by %s (process %s); close it there first."), // 417
        QStringLiteral("Password for %s"),                                                          // 418
        QStringLiteral(
            "No password: give it on a terminal, or on standard input with --password-stdin."), // 419
        QStringLiteral("Permission missing: login %s does not have permission %s."),            // 420
        QStringLiteral("Unknown command or option: %s"),                                        // 421
        QStringLiteral("Usage: %s"),                                                            // 422
        QStringLiteral("No serial port is chosen: give --port N (1 to 16), or choose one under Setup, "
                       "Communications, Source."),         // 423
        QStringLiteral("COM%s (%s) cannot be opened: %s"), // 424
        QStringLiteral(
            "%s is not a configuration file of this site: its format or its file key does not fit."), // 425
        QStringLiteral("Permissions"),                                                                // 426
        QStringLiteral("This command needs a login: --login NAME"),                                   // 427
        QStringLiteral("Reading the controller"),                                                     // 428
        QStringLiteral("Writing the controller"),                                                     // 429
        QStringLiteral("Resetting the controller"),                                                   // 430
        QStringLiteral("The controller has been reset to its defaults."),                             // 431
        QStringLiteral("Port"),                                                                       // 432
        QStringLiteral("Device"),                                                                     // 433
        QStringLiteral("present"),                                                                    // 434
        QStringLiteral("missing"),                                                                    // 435
        QStringLiteral("Other serial devices on this machine:"),                                      // 436
        QStringLiteral("Compare needs at least one configuration file."),                             // 437
        QStringLiteral("The transfer was stopped."),                                                  // 438
        QStringLiteral("Commands:"),                                                                  // 439
        QStringLiteral("Options:"),                                                                   // 440
        QStringLiteral("Exit codes:"),                                                                // 441
        QStringLiteral("reads the controller into a configuration file"),                             // 442
        QStringLiteral("writes a configuration file to the controller"),                              // 443
        QStringLiteral("resets the controller to its defaults"),                                      // 444
        QStringLiteral("compares two configurations: each is a file or the word controller"),         // 445
        QStringLiteral("writes the used user slots of a configuration file to a CSV file"),           // 446
        QStringLiteral(
            "reads users from a CSV file into a configuration file, made new when it does not exist"), // 447
        QStringLiteral("shows the system log, or exports it to a file"),                               // 448
        QStringLiteral("lists the logins and their permissions"),                                      // 449
        QStringLiteral("lists the port table and the serial devices on this machine"),                 // 450
        QStringLiteral("the login to work as; its password is asked on the terminal"),                 // 451
        QStringLiteral("reads the password from standard input instead"),                              // 452
        QStringLiteral("the port to use (1 to 16) instead of the one chosen in the program"),          // 453
        QStringLiteral("fast transfers, as Setup, Fast Transfers in the program"),                     // 454
        QStringLiteral("compare and logins list print JSON"),                                          // 455
        QStringLiteral("the program folder; by default the one the window uses"),                      // 456
        QStringLiteral("shows this help"),                                                             // 457
        QStringLiteral("shows the version"),                                                           // 458
        QStringLiteral("success"),                                                                     // 459
        QStringLiteral("compare found differences"),                                                   // 460
        QStringLiteral(
            "bad use: an unknown command or option, a missing argument, no login or no password"), // 461
        QStringLiteral("login refused"),                                                           // 462
        QStringLiteral("permission missing"),                                                      // 463
        QStringLiteral("no answer from the controller"),                                           // 464
        QStringLiteral("bad file: missing, damaged, or not of this site"),                         // 465
        QStringLiteral("the port cannot be used: none chosen, no device, or in use"),              // 466
        QStringLiteral("any other error, or a stopped transfer"),                                  // 467
        QStringLiteral("after writing, the controller holds other values (Verify after Writing)"), // 468
        QStringLiteral("COM%s has no device in the port table."),                                  // 469
        QStringLiteral(
            "Permission denied on %s: add your account to the dialout group, then log in again"),     // 470
        QStringLiteral("The file %s cannot be written: %s"),                                          // 471
        QStringLiteral("%s needs a value"),                                                           // 472
        QStringLiteral("--port needs a number from 1 to 16, not \"%s\""),                             // 473
        QStringLiteral("%s is a folder, not a file"),                                                 // 474
        QStringLiteral("The program folder %s does not exist"),                                       // 475
        QStringLiteral("The system log could not be exported: %s"),                                   // 476
        QStringLiteral("State"),                                                                      // 477
        QStringLiteral("in use by %s (process %s)"),                                                  // 478
        QStringLiteral("*: the port chosen in the program"),                                          // 479
        QStringLiteral("The controller can be written only while the link runs: press Start first."), // 480
        QStringLiteral("The controller can be reset only while the link runs: press Start first."),   // 481
        QStringLiteral("The link is not running: there is nothing to stop."),                         // 482
        QStringLiteral("System login password in REGFILE.INI not used (the site store exists) and removed "
                       "from it"), // 483
        QStringLiteral(
            "Change Login waits until nothing is unsaved: save the changes, or drop them with New."), // 484
        QStringLiteral(
            "another program has been writing the log for too long; the line was not written"), // 485
        QStringLiteral(
            "device type \"%s\" is not one the controller knows: 1 (Access Tag) or 2 (Radio Key)"),    // 486
        QStringLiteral("The file was not imported: 1 error. Nothing was changed."),                    // 487
        QStringLiteral("Descriptions are kept on the PC only and were not compared."),                 // 488
        QStringLiteral("Matching slots: %s"),                                                          // 489
        QStringLiteral("&Undo edit of slot %s"),                                                       // 490
        QStringLiteral("&Undo import of %s users"),                                                    // 491
        QStringLiteral("&Undo import of 1 user"),                                                      // 492
        QStringLiteral("&Undo change of the settings"),                                                // 493
        QStringLiteral("&Redo edit of slot %s"),                                                       // 494
        QStringLiteral("&Redo import of %s users"),                                                    // 495
        QStringLiteral("&Redo import of 1 user"),                                                      // 496
        QStringLiteral("&Redo change of the settings"),                                                // 497
        QStringLiteral("a spreadsheet may have dropped its leading zeros: format the column as text"), // 498
        QStringLiteral("%s must be from %d to %d"),                                                    // 499
        QStringLiteral(
            "There is nothing to write: read the controller, load a file or enter a user first."), // 500
        QStringLiteral("A transfer is running: wait until it has ended."),                         // 501
        QStringLiteral("--backups needs a number from 1 to %s, not \"%s\""),                       // 502
        QStringLiteral("reads the controller back after writing, as Setup, Verify after Writing"), // 503
        QStringLiteral("the number of backups kept, instead of the program's setting"),            // 504
        QStringLiteral("File %s of the comparison (%s) could not be read."),                       // 505
        QStringLiteral("Verify after Writing: the controller differs from what was written"),      // 506
        QStringLiteral("line quality: %d repeats"),                                                // 507
        QStringLiteral("line quality: 1 repeat"),                                                  // 508
        QStringLiteral("Line quality: %d requests repeated during the transfer"),                  // 509
        QStringLiteral("Line quality: 1 request repeated during the transfer"),                    // 510
        QStringLiteral(
            "A filter is on. Export only the slots shown (%d)? No exports every used slot."), // 511
        QStringLiteral("Compare: the first file (A)"),                                        // 512
        QStringLiteral("Compare: the second file (B)"),                                       // 513
        QStringLiteral("The system login %s still has its factory password: change it now (File, Change "
                       "Password, Edit Own)."),                                                // 514
        QStringLiteral("Restore Backup"),                                                      // 515
        QStringLiteral("Read at"),                                                             // 516
        QStringLiteral("Port"),                                                                // 517
        QStringLiteral("Users"),                                                               // 518
        QStringLiteral("Read by"),                                                             // 519
        QStringLiteral("Differences from the image now loaded: %d"),                           // 520
        QStringLiteral("No differences from the image now loaded"),                            // 521
        QStringLiteral("Restore"),                                                             // 522
        QStringLiteral("No backups yet: every complete read of the controller is kept here."), // 523
        QStringLiteral("Backup"),                                                              // 524
        QStringLiteral("Print Report"),                                                        // 525
        QStringLiteral("Site name (printed at the top of every report)"),                      // 526
        QStringLiteral("Show codes (leave this off for the customer's copy)"),                 // 527
        QStringLiteral("File"),                                                                // 528
        QStringLiteral("not saved"),                                                           // 529
        QStringLiteral("1 unsaved change"),                                                    // 530
        QStringLiteral("%d unsaved changes"),                                                  // 531
        QStringLiteral("Controller last read"),                                                // 532
        QStringLiteral("not read into this folder yet"),                                       // 533
        QStringLiteral(
            "Codes are hidden in this copy: each dot stands for one character of the code."), // 534
        QStringLiteral("Installer"),                                                          // 535
        QStringLiteral("Customer"),                                                           // 536
        QStringLiteral("Signature"),                                                          // 537
        QStringLiteral("Date"),                                                               // 538
        QStringLiteral("The report could not be printed: the printer did not start."),        // 539
        QStringLiteral("Write the differing slots again"),                                    // 540
        QStringLiteral("Writing again what differs: %s"),                                     // 541
        QStringLiteral("Slots written again: %d (%d min %d s)"),                              // 542
        QStringLiteral("Slots written again: %d, and the settings (%d min %d s)"),            // 543
        QStringLiteral("Written again; reading the controller back to verify it..."),         // 544
        QStringLiteral("after a verify that finds differences, writes those slots again and verifies them "
                       "once more"),                         // 545
        QStringLiteral("Writing the differing slots again"), // 546
        QStringLiteral("To %s from %s"),                     // 547
        QStringLiteral("the unsaved image"),                 // 548
        QStringLiteral("First login: %s with the factory password (man vx3); change it at once: File, Change "
                       "Password, Edit Own."),                           // 549
        QStringLiteral("Writing again stopped: %d of %d slots written"), // 550
        QStringLiteral("unsaved changes"),                               // 551
        QStringLiteral("--rewrite-differences goes only with download"), // 552
        QStringLiteral("The site store %s is damaged: %s. Nobody can log in until it is mended. It is kept "
                       "as it "
                       "is: put back a copy of it, or move it away to begin the site anew with the factory "
                       "logins."),                                    // 553
        QStringLiteral("its login list is missing"),                  // 554
        QStringLiteral("its login list is shorter than its records"), // 555
        QStringLiteral("its login list holds a negative count"),      // 556
        QStringLiteral("its login list holds no logins"),             // 557
        QStringLiteral(
            "The system log %s could not be read whole (%s). It is kept as %s beside it, and a new "
            "log begins."),                                                                         // 558
        QStringLiteral("it is not a log of this program"),                                          // 559
        QStringLiteral("it is cut short"),                                                          // 560
        QStringLiteral("it is larger than a log can be"),                                           // 561
        QStringLiteral("The image is incomplete: only %d of 500 users were read. Save it anyway?"), // 562
        QStringLiteral("The image saved in %s is incomplete: only %d of 500 users were read"),      // 563
        QStringLiteral("This login may not save: the unsaved changes will be lost. Go on?"),        // 564
        QStringLiteral(
            "Permission denied on %s (owner %s, group %s, mode %s): add your account to the dialout "
            "group, then log in again"), // 565
        QStringLiteral("Permission denied on %s (owner %s, group %s, mode %s): this account may not open it; "
                       "ask the computer's administrator for access to it"),                // 566
        QStringLiteral("device gone: %s did not come back within %d s"),                    // 567
        QStringLiteral("--device-wait needs a number of seconds from 1 to %s, not \"%s\""), // 568
        QStringLiteral(
            "how long a transfer waits for a serial device that went away, in seconds (60)"), // 569
        QStringLiteral("Some lines of the system log are kept in English: code page %s cannot hold every "
                       "text of this language."),                       // 570
        QStringLiteral("Tracing"),                                      // 571
        QStringLiteral("Slots added: %s, changed: %s, unchanged: %s."), // 572
        QStringLiteral("Slot %s: added"),                               // 573
        QStringLiteral("Slot %s: changed"),                             // 574
        QStringLiteral("Slot %s: unchanged"),                           // 575
        QStringLiteral("user code \"%s\" of slot %s has %s digits where most codes in the file have %s; a "
                       "spreadsheet may have dropped its leading zeros"),          // 576
        QStringLiteral("user code \"%s\" of slot %s is also the code of slot %s"), // 577
        QStringLiteral("Import"),                                                  // 578
        QStringLiteral("Look at 1 warning before importing:"),                     // 579
        QStringLiteral("Look at %s warnings before importing:"),                   // 580
        QStringLiteral("The file was not imported: 1 warning. Nothing was changed. Check the row named, then "
                       "import with --accept-warnings if it is right."), // 581
        QStringLiteral("The file was not imported: %s warnings. Nothing was changed. Check the rows named, "
                       "then import with --accept-warnings if they are right."), // 582
        QStringLiteral("imports a CSV file in spite of its warnings (codes that lost leading zeros, codes "
                       "used twice)"),                                   // 583
        QStringLiteral("Users imported from %s: 1 user"),                // 584
        QStringLiteral("Users exported to %s: 1 user"),                  // 585
        QStringLiteral("Copy"),                                          // 586
        QStringLiteral("Save..."),                                       // 587
        QStringLiteral("The list could not be saved: %s"),               // 588
        QStringLiteral("The list is on the clipboard."),                 // 589
        QStringLiteral("Older backups removed, the newest %s kept: %s"), // 590
        QStringLiteral(
            "The site's list of controllers %s is damaged and was left as it is; mend or remove it."), // 591
        QStringLiteral("A controller needs a name."),                                                  // 592
        QStringLiteral("The name %s is taken: each controller of the site has its own, and \"all\" stands "
                       "for all of them."),                                              // 593
        QStringLiteral("There is no controller named %s in this site."),                 // 594
        QStringLiteral("The port must be a number from 1 to 16: %s"),                    // 595
        QStringLiteral("A site keeps at least one controller: %s cannot be removed."),   // 596
        QStringLiteral("Controller added: %s on %s"),                                    // 597
        QStringLiteral("Controller renamed: %s is now %s"),                              // 598
        QStringLiteral("Controller removed: %s (its image file and backups are kept)"),  // 599
        QStringLiteral("lists the site's controllers, or adds, renames or removes one"), // 600
        QStringLiteral("A controller's name is one line, without tabs or line breaks."), // 601
        QStringLiteral("%s has no image file yet: read it from the controller first."), // 602
        QStringLiteral("done"), // 603
        QStringLiteral("stopped"), // 604
        QStringLiteral("no answer"), // 605
        QStringLiteral("device gone"), // 606
        QStringLiteral("differs"), // 607
        QStringLiteral("not started"), // 608
        QStringLiteral("failed"), // 609
        QStringLiteral("Controller %s: %s"), // 610
        QStringLiteral("%s slots written"), // 611
        QStringLiteral("settings written"), // 612
        QStringLiteral("verified"), // 613
        QStringLiteral("%s differences remain"), // 614
        QStringLiteral("%s s"), // 615
        QStringLiteral("%s repeats"), // 616
        QStringLiteral("NAME or all: the site's controllers in parallel, each on its port with its own image file"), // 617
        QStringLiteral("reads each controller and compares it with its image file"), // 618
        QStringLiteral("reads each controller, writes only what differs from its image file, and verifies"), // 619
        QStringLiteral("%s works on the site's controllers: give --controller NAME or --controller all."), // 620
        QStringLiteral("--controller and --port cannot go together: each controller has its own port."), // 621
        QStringLiteral("Outcome"), // 622
        QStringLiteral("Slots written"), // 623
        QStringLiteral("Verified"), // 624
        QStringLiteral("Time"), // 625
        QStringLiteral("Repeats"), // 626
        QStringLiteral("Site %s"), // 627
        QStringLiteral("Last read"), // 628
        QStringLiteral("Unsaved changes"), // 629
        QStringLiteral("Line quality"), // 630
        QStringLiteral("Progress"), // 631
        QStringLiteral("ready"), // 632
        QStringLiteral("working"), // 633
        QStringLiteral("in view"), // 634
        QStringLiteral("in view, link started"), // 635
        QStringLiteral("never"), // 636
        QStringLiteral("Read all"), // 637
        QStringLiteral("Verify all"), // 638
        QStringLiteral("Sync all"), // 639
        QStringLiteral("Sync"), // 640
        QStringLiteral("Stop all"), // 641
        QStringLiteral("Add..."), // 642
        QStringLiteral("Rename..."), // 643
        QStringLiteral("Remove"), // 644
        QStringLiteral("Add a controller"), // 645
        QStringLiteral("Rename controller %s"), // 646
        QStringLiteral("Name:"), // 647
        QStringLiteral("Port:"), // 648
        QStringLiteral("Remove the controller %s from the site? Its image file and backups stay on disk."), // 649
        QStringLiteral("A transfer is running: stop it before choosing another controller."), // 650
        QStringLiteral("A transfer is running in the window: stop it before working on all controllers."), // 651
        QStringLiteral("The controllers are still at work: wait for them or stop them first."), // 652
        QStringLiteral("%s: %s of %s controllers done"), // 653
        QStringLiteral("Controller in view: %s on %s"), // 654
        QStringLiteral("The site's controllers cannot be shown: %s"), // 655
        QStringLiteral("the column \"%s\" should be \"%s\""), // 656
        QStringLiteral("no controller of this site is named %s"), // 657
        QStringLiteral("a person needs a description or a user code"), // 658
        QStringLiteral("%s is listed twice: also on line %s"), // 659
        QStringLiteral("%s: no free slot for %s"), // 660
        QStringLiteral("%s: added %s, changed %s, removed %s, unchanged %s, not in the list %s"), // 661
        QStringLiteral("%s slot %s: %s added"), // 662
        QStringLiteral("%s slot %s: %s changed"), // 663
        QStringLiteral("%s slot %s: %s removed"), // 664
        QStringLiteral("%s slot %s: %s unchanged"), // 665
        QStringLiteral("%s slot %s: %s not in the list, kept"), // 666
        QStringLiteral("People list %s applied to %s: added %s, changed %s, removed %s"), // 667
        QStringLiteral("People list exported to %s: %s people"), // 668
        QStringLiteral("The people list was not applied: %s errors, listed below. Nothing was changed."), // 669
        QStringLiteral("Import people list"), // 670
        QStringLiteral("Remove people who are not in the list"), // 671
        QStringLiteral("Apply"), // 672
        QStringLiteral("imports the site's people list (a preview; --accept applies it) or exports it"), // 673
        QStringLiteral("people import applies the list it previews"), // 674
        QStringLiteral("people import removes those the list does not name"), // 675
        QStringLiteral("Preview only: nothing was changed. Give --accept to apply it."), // 676
        QStringLiteral("Nobody with the user code or description %s is on any controller of this site."), // 677
        QStringLiteral("Revoked %s: %s slot %s cleared"), // 678
        QStringLiteral("Revoke %s everywhere? These slots are cleared, written to each controller alone and verified:"), // 679
        QStringLiteral("Revoke everywhere"), // 680
        QStringLiteral("User code or description of the person:"), // 681
        QStringLiteral("Revocation receipt: %s"), // 682
        QStringLiteral("%s slot %s: %s"), // 683
        QStringLiteral("clears a person's slots on every controller, writes only those and verifies"), // 684
        QStringLiteral("Print receipt..."), // 685
        QStringLiteral("%s revoked: %s of %s controllers written and verified"), // 686
        QStringLiteral("Site report: people and doors"), // 687
        QStringLiteral("Print the customer's copy, with the user codes hidden? No prints the installer's copy with the codes."), // 688
        QStringLiteral("Customer's copy: user codes hidden"), // 689
        QStringLiteral("Installer's copy"), // 690
        QStringLiteral("****"), // 691
        QStringLiteral("Site report printed: %s people on %s controllers"), // 692
    };
    // The list is built on the first call and lives until the program ends, so callers may keep
    // the reference. It is const: setItems changes the copy in its own MessageTable, and the
    // English wording for the log stays available whatever language is loaded.
    return texts;
}
